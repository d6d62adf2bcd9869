// Win frequencies: per subset, how many cases each unit of the network's
// second layer wins, or the fraction of its wins that carry its class.
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "analysis/analysis_views.h"
#include "analysis/view_refresh.h"
#include "analysis/win_frequency.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "views/control_records.h"
#include "views/matrix_model.h"

std::vector<double> gWinFrequencyData;

namespace {

// Text colours of the blocks' rows, by subset: black, red, blue.
constexpr int kSubsetColours[3] = {0, 4, 6};
// Marks a cell without wins in fraction mode. Counts and fractions are never negative, so it can't
// be mistaken for a result.
constexpr double kNoWins = -1.0;

// Starts at 1 because the row callbacks divide by it, even before the first run.
int gGridRows = 1;               // R of the data shown
std::vector<int> gBlockSubsets;  // subset of each block shown
// Handed out for an index outside the data. It is set to 0 each time, so a value written through
// the pointer does not show up later.
double gNoCell = 0.0;

// Returns the 0-based unit whose weights are nearest to the inputs. Squared distances order the
// units as true distances do, so no root is taken. For inputs (1, 2) and weight rows (0, 0) and
// (1, 1) the sums are 5 and 1, so unit 1 wins; a tie goes to the lower unit. The inputs need at
// least sourceUnits entries.
int Winner(const LayerConnection& weights, const std::vector<double>& units)
{
    int best = 0;
    double bestDistance = 0.0;
    for (int k = 0; k < weights.destinationUnits; ++k) {
        const double* row = weights.Row(k);
        double d = 0.0;
        for (int i = 0; i < weights.sourceUnits; ++i)
            d += (row[i] - units[static_cast<std::size_t>(i)]) * (row[i] - units[static_cast<std::size_t>(i)]);
        if (k == 0 || d < bestDistance) best = k, bestDistance = d;
    }
    return best;
}

}  // namespace

int OnRunWinFrequency(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    // Results are gathered in local vectors and replace the shown ones only at the end, so a
    // refused or failed run leaves the previous matrix standing.
    Network& net = *gCurrentNetwork;
    const PatternSet& set = *gCurrentPatternSet;
    if (net.LayerCount() < 2) return ShowErrorMsg(4), 0;
    if (net.layers[1].psp != &gPspTable[kPspRadial]) return ShowErrorMsg(15), 0;
    if (!NetInputsMatchPatterns()) return ShowErrorMsg(17), 0;
    const bool fraction = gWinFrequencyContents.value == 1;
    // Fractions compare the unit's class with the case's output value, so the outputs have to
    // match as well, not just the inputs.
    if (fraction && !NetMatchesPatterns()) return ShowErrorMsg(6), 0;
    const int compared = fraction ? PatFlaggedColumn(set.outputFlags, 0) : -1;

    // Maps a subset to its block, or -1 when it is empty. With 50 training, 0 verification and 20
    // test cases, blockOf is {0, -1, 1} and subsets is {0, 2}.
    int blockOf[3] = {-1, -1, -1};
    std::vector<int> subsets;
    const int counts[3] = {set.training, set.verification, set.test};
    for (int s = 0; s < 3; ++s)
        if (counts[s] > 0) blockOf[s] = static_cast<int>(subsets.size()), subsets.push_back(s);
    if (subsets.empty()) {
        WinFreqClearMatrix();
        return 0;
    }
    const Layer& layer = net.layers[1];
    const LayerConnection& weights = layer.connections[0];
    const int w = std::max(layer.width, 1), R = (layer.units + w - 1) / w;
    // A block covers the whole grid, including the cells after the last unit: 10 units at width 4
    // give 3 rows and 12 cells, the last two of which never get a win.
    const std::size_t block = static_cast<std::size_t>(w) * R;
    std::vector<double> wins, correct, units, caseVector;
    try {
        wins.assign(block * subsets.size(), 0.0);
        correct.assign(wins.size(), 0.0);
        units.assign(static_cast<std::size_t>(std::max(weights.sourceUnits, net.io.inputUnits * net.io.steps)), 0.0);
        caseVector.assign(static_cast<std::size_t>(net.io.inputs) * std::max(net.io.steps, 1) + 1, kMissingValue);
    } catch (const std::bad_alloc&) {
        return ShowFatalMsg(20), 0;
    }
    for (int c = 0; c < set.cases; ++c) {
        const int subset = set.subsetCodes[static_cast<std::size_t>(c)];
        if (subset < 0 || subset > 2 || blockOf[subset] < 0) continue;  // ignored cases count nowhere
        // A case inside the time-series lead has no whole window: it is not run.
        if (!CaseGatherLaggedInputs(set, c, caseVector.data(), net.io)) continue;
        CaseEncodeInputs(caseVector.data(), units.data(), net.io);
        const int k = Winner(weights, units);
        // With blocks of 12 cells, unit 5 in block 1 counts in cell 12 + 5 = 17.
        const std::size_t cell = static_cast<std::size_t>(blockOf[subset]) * block + static_cast<std::size_t>(k);
        wins[cell] += 1.0;
        if (compared >= 0) {
            const double value = set.Value(c, compared);
            const double code =
                k < static_cast<int>(layer.classLabels.size()) ? layer.classLabels[static_cast<std::size_t>(k)] : 0.0;
            // A case with a missing output value still counts as a win, so it lowers the fraction
            // instead of being left out.
            if (value != kMissingValue && value == code) correct[cell] += 1.0;
        }
    }
    // 3 correct out of 4 wins give 0.75. Cells without wins get the marker, which avoids 0 / 0 and
    // shows as blank.
    if (fraction)
        for (std::size_t i = 0; i < wins.size(); ++i) wins[i] = wins[i] > 0.0 ? correct[i] / wins[i] : kNoWins;
    gWinFrequencyData = std::move(wins);
    gBlockSubsets = std::move(subsets);
    gGridRows = std::max(R, 1);
    // Data, callbacks and dimensions must all agree before the refresh, which draws from them.
    WinFrequencyMatrixBind();
    gWinFrequencyMatrix.columns = w;
    gWinFrequencyMatrix.rows = R * static_cast<int>(gBlockSubsets.size());
    RefreshMatrixNamed("win_frequency_matrix");
    return 0;
}

double* WinFrequencyMatrixCell(MatrixModel* model, int index)
{
    const int columns = model ? model->columns : 0;
    const std::size_t i = static_cast<std::size_t>(index);
    // The negative test comes first: a negative index turns into a huge size_t above, and the last
    // test guards against dimensions that do not fit the data.
    if (index < 0 || columns < 1 || i >= gWinFrequencyData.size()) return &(gNoCell = 0.0);
    return &gWinFrequencyData[i];
}

const char* WinFrequencyMatrixLabel(MatrixModel*, int row)
{
    // The buffer is shared, so a label holds only until the next call. Numbering restarts in each
    // block: with 3 grid rows, row 4 is labelled 02.
    static char text[16];
    std::snprintf(text, sizeof text, "%02d", row % gGridRows + 1);
    return text;
}

// Marks the first row of each block but the topmost: rows 3 and 6 when the grid has 3 rows.
int WinFrequencyMatrixMarkTest(MatrixModel*, int row) { return row > 0 && row % gGridRows == 0; }

int WinFrequencyMatrixColour(int row, int, int)
{
    if (row < 0) return 0;
    // With 3 grid rows, row 4 lies in block 1; if that block holds subset 2, its colour is 6.
    const std::size_t b = static_cast<std::size_t>(row / gGridRows);
    return b < gBlockSubsets.size() ? kSubsetColours[gBlockSubsets[b]] : 0;
}

void WinFrequencyMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    const double* cell = WinFrequencyMatrixCell(model, index);
    // Exact comparison works here because the marker is stored as it is, never computed.
    if (*cell == kNoWins) text.clear();
    else MatrixFormatCell(model, index, text);
}

void WinFrequencyMatrixBind()
{
    gWinFrequencyMatrix.cell = WinFrequencyMatrixCell;
    gWinFrequencyMatrix.rowName = WinFrequencyMatrixLabel;
    gWinFrequencyMatrix.columnName = MatrixColumnLabel;
    gWinFrequencyMatrix.rowSeparator = WinFrequencyMatrixMarkTest;
    gWinFrequencyMatrix.colour = WinFrequencyMatrixColour;
    gWinFrequencyMatrix.formatCell = WinFrequencyMatrixFormatCell;
    gWinFrequencyMatrix.editable = 0;
}

void WinFreqClearMatrix()
{
    // The dimensions go to 0 before the refresh and the data are freed after it, so the view is
    // never left with rows that have no data.
    gWinFrequencyMatrix.columns = 0;
    gWinFrequencyMatrix.rows = 0;
    MatrixRefresh(KagFindParameter("win_frequency_matrix"));
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<double>().swap(gWinFrequencyData);
}
