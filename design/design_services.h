#pragma once
// What the automatic network design shares with the rest of the system.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "views/matrix_model.h"

// The redraw suppression and the designer's stop flag live with the engine.
// The input mask found by input selection; bit p (most significant first)
// belongs to input variable p.
// Empty when none was found.
extern std::vector<std::uint8_t> gInputSelMask;
int GaBitGet(const std::vector<std::uint8_t>& bits, int p);

// The mask view (one row; defined with its model, input_mask_view.cpp) and
// its cell words: off, on, missing.
extern MatrixModel gInputgaMaskMatrix;
extern std::vector<std::string> gInputgaMaskWords;
// Search of input selection: 0 genetic algorithm, 1 stepwise removal, 2 stepwise addition.
extern ChoiceStorage gFeatureAlgorithm;
// The wizard's seven rating words and the display names of its network kinds.
extern std::vector<std::string> gKryRatingWords;
extern std::vector<std::string> gKryTypeNames;
