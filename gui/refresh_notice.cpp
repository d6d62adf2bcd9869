/*
 * Lets lower layers trigger the refresh through a pointer, without including it.
 */
#include "gui/refresh_notice.h"

void (*gRefreshControls)() = nullptr;

void KagNoticeControlsChanged()
{
    if (gRefreshControls) gRefreshControls();
}
