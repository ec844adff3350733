#pragma once

// --help (also -h) and --version, which every program answers alike, and the form of a usage
// error, so that their texts and exit statuses cannot drift apart between the programs. Only the
// texts: each program writes them through its own edge (checked writes in the command-line
// tools, standard C output in the windows' programs, before a display is needed).

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The exit status of a usage error, after its message and the usage on standard error.
inline constexpr int UsageErrorStatus = 2;

enum class StandardOption { None, Help, Version };

// The first --help, -h or --version among the arguments, up to "--". The argument after one of
// `valueOptions` is that option's value ("-o --help" names a file), never a request.
StandardOption FindStandardOption(const std::vector<std::string> &arguments,
    std::initializer_list<std::string_view> valueOptions = {});

// What the program writes to standard output for the option: the usage as it stands, or its name
// and version ("tessaroquint-quote 1.0"); then it exits with 0.
std::string StandardOptionText(
    StandardOption option, std::string_view program, std::string_view usage);

// The lines of a usage that describe -h, --help and --version, their descriptions starting at
// `column` as the program's other options do.
std::string StandardOptionsHelp(int column);

// What the program writes to standard error for a usage error: "program: message", a blank line
// and the usage; then it exits with UsageErrorStatus.
std::string UsageErrorText(
    std::string_view program, std::string_view message, std::string_view usage);

// The message for an option the program does not know.
std::string UnknownOptionMessage(std::string_view option);
