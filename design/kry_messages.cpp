#include "design/kry_messages.h"

#include "engine/core/string_helpers.h"
#include "gui/kag_parameter.h"
#include "views/text_viewer.h"

std::string gKryMessagesText;

// The lines are kept, and shown in the text view of "kry_messages" while its
// window is open.
void KryClearMessages()
{
    gKryMessagesText.clear();
    if (KagParameter* view = KagFindParameter("kry_messages"); view && KagTextViewerOf(view))
        KagTextViewerClearText(view);
}

void KryAddMessage(const std::string& text)
{
    gKryMessagesText += text;
    if (KagParameter* view = KagFindParameter("kry_messages"); view && KagTextViewerOf(view)) {
        KagTextViewerAppendText(view, text.c_str());
        // Shown as it is written: a long search paints nothing else meanwhile.
        TextViewerRedraw(view);
    }
}

void KryAddEscapedMessage(const std::string& text)
{
    std::string decoded;
    if (SetEscapedString(decoded, text.c_str())) KryAddMessage(decoded);
}
