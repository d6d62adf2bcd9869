#pragma once
// Moving a parameter's value between its storage and a text: setting it from
// the text a field or the GUI definition gives, showing it as text, listing
// it, and the option access of lists and choices.
#include <string>

#include "gui/kag_parameter.h"

// The longest text a field hands over (its buffer holds one more character).
inline constexpr std::size_t kFieldTextMax = 99;

// The leading decimal integer of a text as the C conversion reads it
// (blanks, sign, digits; 0 without digits), saturated rather than overflowing.
long long KaLeadingInteger(const char* text);
// The leading decimal number of a text (blanks, sign, digits, point,
// exponent; 0.0 without digits). A number too large for a double gives 0.0
// with outOfRange set; "inf", "nan" and hexadecimal forms are no numbers.
double KaLeadingReal(const char* text, bool& outOfRange);

// Sets the value from the text by the row's type, then calls the row's
// handler (also when the text was refused, and for commands and views).
void KaSetParameterFromText(KaParameter* row, const char* text);
void KaParseSwitch(KaParameter* row, const char* text);
void KaParseChoice(KaParameter* row, const char* text);
void KagSelectActionOption(KaParameter* row, const char* text);

// The value as text: "%d" integers, reals with at most four significant
// digits, strings as stored, list and choice options by name, switches "on"
// or "off"; empty for commands and views. Valid until the next call.
const char* KaParameterValueText(const KaParameter* row);
// "name  value" with the name right-aligned in 30 columns and a line feed;
// empty for commands and views and for a list without storage.
const char* KaParameterLine(const KaParameter* row);
// Writes that line to the output log.
void KaPrintParameter(const KaParameter* row);

// Option access of lists and choices (0, empty or null for other types).
int KagGetParameterInt(const KaParameter* row);
const char* KagGetOptionName(const KaParameter* row);
const char* KagGetChoiceText(const KaParameter* row);
const char* KagOptionText(const KaParameter* row, int index);
int KagCurrentOptionIndex(const KaParameter* row);
// The first option named exactly so; the number of options when none is.
int KagOptionIndex(const KaParameter* row, const char* text);
int KagOptionCount(const KaParameter* row);

// The text a field of the record shows for its stored value; remembered as
// the record's shown text.
const std::string& KagShowValueText(KagParameter* record);
// Commits the text of an edited field: nothing happens when it is the text
// the field was last shown; a text longer than a field holds is refused with
// message 409; otherwise the parameter is set from it. 1 when set.
int KagCommitFieldText(KagParameter* record, const std::string& text);
