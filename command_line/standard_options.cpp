/*
 * Recognises the options common to the programs and composes the texts that answer them.
 * FindStandardOption picks the request from the arguments and StandardOptionText turns it into
 * output; the remaining functions build help lines and usage errors. Nothing is printed here: the
 * caller receives strings.
 */
#include "command_line/standard_options.h"

#include "program_info.h"

#include <algorithm>

StandardOption FindStandardOption(
    const std::vector<std::string> &arguments, std::initializer_list<std::string_view> valueOptions)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h")
            return StandardOption::Help;
        if (argument == "--version")
            return StandardOption::Version;
        // Skips the option's value on top of the loop's own step. If the option stands last, the
        // index passes the end and the loop stops.
        if (std::find(valueOptions.begin(), valueOptions.end(), argument) != valueOptions.end())
            ++i;
    }
    return StandardOption::None;
}

std::string StandardOptionText(
    StandardOption option, std::string_view program, std::string_view usage)
{
    switch (option) {
    case StandardOption::Help:
        return std::string(usage);
    case StandardOption::Version:
        return std::string(program) + " " + TessaroquintVersion + "\n";
    case StandardOption::None:
        break;
    }
    return {};
}

std::string StandardOptionsHelp(int column)
{
    const auto line = [column](std::string_view option, std::string_view description) {
        std::string text = "  " + std::string(option);
        // Pads to the column but leaves at least one space: at column 20, "  --version" takes 11
        // characters and gets 9 spaces.
        text.append(
            static_cast<std::size_t>(std::max<int>(column - static_cast<int>(text.size()), 1)),
            ' ');
        return text + std::string(description) + "\n";
    };
    return line("-h, --help", "vypíše tento návod a skončí")
        + line("--version", "vypíše verzi programu a skončí");
}

std::string UsageErrorText(
    std::string_view program, std::string_view message, std::string_view usage)
{
    return std::string(program) + ": " + std::string(message) + "\n\n" + std::string(usage);
}

std::string UnknownOptionMessage(std::string_view option)
{
    return "neznámá volba " + std::string(option);
}
