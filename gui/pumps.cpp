/*
 * Refuses a command while gOperationBusy is set; gBusyQuestionOpen keeps commands arriving during
 * the question from opening a second one.
 */
#include "gui/pumps.h"

#include <string>

#include "engine/core/messages.h"
#include "gui/kag_boxes.h"

int gBusyQuestionOpen = 0;

int KagCheckBusy()
{
    if (gBusyQuestionOpen) return 1;
    if (!gOperationBusy) return 0;
    gBusyQuestionOpen = 1;
    const std::string caption = MsgText(338);
    if (AskOkCancel(caption.c_str(), MsgText(339)) == 1) gStopRequest = 1;
    gBusyQuestionOpen = 0;
    return 1;
}
