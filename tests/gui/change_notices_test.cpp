// The program's top subscribes every layer's answers to the change notices:
// a kind of change nobody answers would be a notice sent for nothing, or a
// view left showing what no longer holds.
#include <gtest/gtest.h>

#include "engine/core/hooks.h"

namespace {

TEST(ChangeNotices, EveryKindHasAnAnswerOnceTheProgramIsInstalled)
{
    for (int k = 0; k < static_cast<int>(EngineChange::Count); ++k)
        EXPECT_GT(ChangeSubscriberCount(static_cast<EngineChange>(k)), 0) << "kind " << k;
}

}  // namespace
