/*
 * Counts beeps in one process-wide counter that a reset zeroes.
 */
#include "platform/services/beep.h"

namespace plat {
namespace {
int g_beeps = 0;
}

void beep() { ++g_beeps; }
int beep_count() { return g_beeps; }
void reset_beep_count() { g_beeps = 0; }

}  // namespace plat
