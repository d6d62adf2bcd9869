#pragma once
// The time window of a network: its steps (cases fed to it at once) and its
// lookahead (how far ahead its target lies). A network is run on the cases
// of a pattern set, so a window no pattern set can hold is refused wherever
// one is read or typed; within these bounds every sum and product the case
// pipeline forms of them stays in range.
#include "engine/cases/pattern_ops.h"

// At least one step, no negative lookahead, and a lead (steps + lookahead
// - 1) that leaves at least one case of the largest pattern set to run.
inline bool LagFits(long long steps, long long lookahead)
{
    return steps >= 1 && lookahead >= 0 && steps + lookahead <= kMaxPatternCases;
}
// The most steps a network with this lookahead may have, and the most
// lookahead with these steps (at least the least allowed).
inline int MostSteps(int lookahead)
{
    return lookahead >= 0 && lookahead < kMaxPatternCases ? kMaxPatternCases - lookahead : 1;
}
inline int MostLookahead(int steps) { return steps >= 1 && steps <= kMaxPatternCases ? kMaxPatternCases - steps : 0; }
