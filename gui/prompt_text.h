#pragma once
// Prompts with a hot key: "&" marks the letter after it and "&&" is a plain
// "&". When a prompt marks more than one letter, the last mark is the hot key,
// and it is that letter that is drawn underlined, so what the user sees and
// what Alt with the letter does always agree.
#include <string>

#include "platform/geometry.h"
#include "platform/handles.h"

// Index in the prompt of the marked letter that is the hot key; -1 when none.
int PromptHotKeyIndex(const std::string& prompt);
// The hot key, capital letters lowered; 0 when none.
char PromptHotKey(const std::string& prompt);
// The prompt as shown (marks removed, "&&" as "&") and the index in that text
// of the underlined character (-1 when none).
std::string PromptShownText(const std::string& prompt, int* underlined);
// Draws the prompt with its top-left at p in the context's font, transparent,
// in the colour, the hot key underlined; at most `maxChars` characters of it
// are drawn. Answers the width drawn.
int DrawPromptText(plat::Dc dc, plat::Point p, const std::string& prompt, plat::Colour colour, std::size_t maxChars);
