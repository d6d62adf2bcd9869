#pragma once
// The captions the documents give their windows. A caption is kept on the
// first record of its window, so the window shows it again whenever it is
// opened, and is set on the window itself while it is open.
#include <string>

struct KagParameter;

// Sets the caption of the record's window (kept with the record) and the
// window's title; what the title call answers.
int KagSetParameterText(KagParameter* record, const char* text);
// The caption of the window that holds the named parameter's control.
void SetCaptionOfWindowHolding(const char* name, const std::string& caption);
