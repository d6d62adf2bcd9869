// The table of the case steps that have a block form.
#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/levenberg.h"
#include "engine/training/training_driver.h"

namespace {

// Pairs a single-case step with the group form of the same work; the function's address is the
// key.
struct BlockTrainRow {
    CaseTrainFn step;
    const GroupTrainer* groups;
};

struct BlockVerifyRow {
    CaseVerifyFn step;
    BlockVerifyFn block;
};

// A new batch step needs a row here to be found in group form.
const BlockTrainRow kBlockTrainSteps[] = {
    {&TrnGradientCaseStep, &gGradientTrainer},
    {&TrnModelTrustCase, &gModelTrustTrainer},
    {&TrnLevenbergCase, &gLevenbergTrainer},
};

const BlockVerifyRow kBlockVerifySteps[] = {
    {&TrnVerifyCase, &TrnVerifyBlock},
};

}  // namespace

// Gives nullptr for a step without a row, such as the on-line TrnBackpropCaseStep, which moves the
// weights at each case.
const GroupTrainer* GroupTrainerOf(CaseTrainFn step)
{
    for (const BlockTrainRow& row : kBlockTrainSteps)
        if (row.step == step) return row.groups;
    return nullptr;
}

// Likewise nullptr when the verify step has no block form.
BlockVerifyFn BlockVerifyOf(CaseVerifyFn step)
{
    for (const BlockVerifyRow& row : kBlockVerifySteps)
        if (row.step == step) return row.block;
    return nullptr;
}
