#pragma once

// Short explanations of the order's inputs for a customer who does not know the trade's words,
// by control name: the page shows them as hints and the order window as tooltips, so both say
// the same. Texts are UTF-8.

#include <span>
#include <string_view>

struct HelpText
{
    std::string_view control; // the control's name, as the window and the page call it
    std::string_view text;
};

// In the order of the form, each control once.
std::span<const HelpText> HelpTexts();

// The explanation of one control; empty when it needs none.
std::string_view HelpTextOf(std::string_view control);
