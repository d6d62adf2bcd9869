#pragma once
// Small text helpers shared by the file readers, the message loader and the
// GUI-definition reader.
#include <string>

// 1 for a space, a tab or a line feed (a carriage return is not blank).
int KaIsBlank(char c);

// Splits "name value" or "name \"quoted value\"". Leading blanks are skipped;
// a line with nothing else gives 0 and leaves both strings unchanged. A quoted
// value runs to the closing quote, a line feed or the end of the line; a bare
// value is one word; nothing after the name gives an empty value. Returns 1.
int KaSplitNameValue(const char* line, std::string& name, std::string& value);

// Letters become capitals; characters that cannot appear in a C identifier
// or file-safe name become '_'.
char IdentifierChar(char c);

// When the name is longer than 4 characters and has no extension point as its
// fourth character from the end, appends "." and the extension.
void EnsureFileExtension(std::string& name, const char* extension);
// When the name is longer than 4 characters, replaces a three-letter extension
// or appends one.
void SetFileExtension(std::string& name, const char* extension);

// Reads a number at text the way strtod does, but only a plain decimal one:
// `end` is left behind it and the answer is kDecimalRead. kNoNumber (end =
// text) when none starts there; kNumberRefused when strtod would take a NaN,
// an infinity, a hexadecimal number or one beyond the range of double,
// which no file of the system holds.
enum DecimalRead { kNoNumber = 0, kDecimalRead = 1, kNumberRefused = -1 };
DecimalRead ReadDecimal(const char* text, const char** end, double& value);
