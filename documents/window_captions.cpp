#include "documents/window_captions.h"

#include "gui/kag_parameter.h"
#include "views/control_records.h"

int KagSetParameterText(KagParameter* record, const char* text)
{
    if (!record) return 0;
    record->windowCaption = text ? text : "";
    return SetNamedWindowTitle(record, record->windowCaption.c_str());
}

void SetCaptionOfWindowHolding(const char* name, const std::string& caption)
{
    KagParameter* record = KagFindParameter(name);
    if (!record) return;
    // A window's first record may be one without a control of its own.
    if (!KagSetParameterText(KagFirstRecordOfWindow(record->location.c_str()), caption.c_str()))
        SetNamedWindowTitle(record, caption.c_str());
}
