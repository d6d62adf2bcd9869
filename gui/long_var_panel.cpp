#include "gui/long_var_panel.h"

#include <string>

#include "engine/messages.h"
#include "gui/message_sink.h"
#include "gui/shell_texts.h"

int gBadNomDisplay = 1;

namespace {

int LongVarAsk(int firstMessage)
{
    std::string text;
    for (int n = firstMessage; n < firstMessage + 4; ++n) {
        if (!text.empty()) text += '\n';
        text += MsgText(n);
    }
    const std::string caption = gLongVarTexts.empty() ? std::string() : gLongVarTexts[0];
    return DeliverToSink(MessageKind::OkCancel, caption, text) == 3 ? 1 : 0;
}

} // namespace

int LongVarAskImport() { return LongVarAsk(2012); }
int LongVarAskImport2() { return LongVarAsk(2016); }
int LongVarAskExport() { return LongVarAsk(2020); }
int LongVarAskExport2() { return LongVarAsk(2024); }
