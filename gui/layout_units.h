#pragma once
// The layout units of the GUI definition: a record's place and size are
// given in tenths of the dialog font's character width (x) and line height
// (y). The controls, the views and the anchored layout all turn them into
// pixels the same way.

// Layout units to pixels.
int KagUnitsX(int value);
int KagUnitsY(int value);
