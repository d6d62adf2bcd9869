/*
 * Empties two matrix views: dimensions drop to zero before each refresh, and a related vector is
 * freed last.
 */
#include "files/pattern_view_clears.h"

#include "analysis/analysis_views.h"
#include "analysis/topo_map.h"
#include "design/design_services.h"
#include "gui/kag_parameter.h"
#include "views/matrix_model.h"

void GaClearMaskMatrix()
{
    if (gInputgaMaskMatrix.columns > 0) {
        gInputgaMaskMatrix.columns = 0;
        MatrixRefresh(KagFindParameter("inputga_mask_matrix"));
    }
    // Runs even when the matrix had no columns; the swap also releases capacity, which clear() may
    // keep.
    std::vector<std::uint8_t>().swap(gInputSelMask);
}

void WinFreqClearMatrix()
{
    gWinFrequencyMatrix.columns = 0;
    gWinFrequencyMatrix.rows = 0;
    MatrixRefresh(KagFindParameter("win_frequency_matrix"));
    std::vector<double>().swap(gWinFrequencyData);
}
