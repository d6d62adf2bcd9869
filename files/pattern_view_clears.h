#pragma once
// Views that show what was derived from the pattern set's roles and cases,
// emptied when those change.

// Empties the input-selection mask view and forgets the mask.
void GaClearMaskMatrix();
// Empties the win-frequency view.
void WinFreqClearMatrix();
