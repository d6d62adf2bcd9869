#pragma once
// The default beep. The screens have no sound, so a beep is counted, which is
// what tests check.

namespace plat {

void beep();
int beep_count();
void reset_beep_count();

}  // namespace plat
