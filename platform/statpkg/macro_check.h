#pragma once
// The statistics package's macro scripts as the workbench writes them: the
// statements that send a matrix, a line graph, a scatter plot, a bar chart
// or a response surface. The receiving program runs nothing: it checks that
// every statement of a script it is handed is one of those, and records it.
#include <string>
#include <string_view>
#include <vector>

struct MacroCheck {
    bool accepted = false;
    // The statements read, each as its words, numbers and quoted texts
    // separated by single blanks; up to and including a refused one.
    std::vector<std::string> statements;
    std::string why;  // when refused
};

// A script is statements ended by ";"; quoted texts are in single quotes
// and hold no quote and no control character.
MacroCheck QvaCheckMacro(std::string_view script);
