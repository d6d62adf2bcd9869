#pragma once
// Puts the GUI's own functions into the views' host table (start-up).
void KagInstallViewHost();
