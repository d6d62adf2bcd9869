// The table of the case steps that have a block form.
#include "engine/backprop.h"
#include "engine/batch_trainers.h"
#include "engine/gradient_pass.h"
#include "engine/levenberg.h"
#include "engine/training_driver.h"

namespace {

struct BlockTrainRow {
    CaseTrainFn step;
    BlockTrainFn block;
};

struct BlockVerifyRow {
    CaseVerifyFn step;
    BlockVerifyFn block;
};

// A step gets a block form only through a row here; both functions of a row must do the same work.
const BlockTrainRow kBlockTrainSteps[] = {
    {&TrnGradientCaseStep, &TrnGradientBlockStep},
    {&TrnModelTrustCase, &TrnModelTrustBlock},
    {&TrnLevenbergCase, &TrnLevenbergBlock},
};

const BlockVerifyRow kBlockVerifySteps[] = {
    {&TrnVerifyCase, &TrnVerifyBlock},
};

} // namespace

// Finds the row by comparing function addresses; null means that the step has no block form.
BlockTrainFn BlockTrainOf(CaseTrainFn step)
{
    for (const BlockTrainRow& row : kBlockTrainSteps)
        if (row.step == step) return row.block;
    return nullptr;
}

// The same lookup for verification steps, again with null for a step not in the table.
BlockVerifyFn BlockVerifyOf(CaseVerifyFn step)
{
    for (const BlockVerifyRow& row : kBlockVerifySteps)
        if (row.step == step) return row.block;
    return nullptr;
}
