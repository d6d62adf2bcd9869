#pragma once
// The window list and the menu tree lie below the refresh (refresh.h), which
// reads the controls and the menu items they make: after a window is made or
// a menu command ran they tell that the controls may show stale values, and
// the refresh that start-up put here brings them up to date.

// The refresh; start-up fills it (KagRefreshAllControls).
extern void (*gRefreshControls)();
// Calls the refresh; nothing while none is filled in.
void KagNoticeControlsChanged();
