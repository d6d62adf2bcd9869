#pragma once
// The blocked product each tile set runs: op(A) and op(B) are copied in
// blocks into panels laid out in the order the set's kernel reads them, and
// the kernel keeps a tile of C in registers while it runs down the shared
// dimension. A block of A's row panels stays in the second-level cache, and
// each column panel of B in the first-level one while every row panel of
// the block passes it. Products with a dimension under kSmallest (a layer
// of a few units, a single output, a few inputs) go to Eigen's kernels.
//
// Every element of C is the sum of its products in index order within each
// block of kKc, the blocks' sums added to C in turn: the result depends on
// the values and the shapes only, never on where the buffers lie or on
// which thread calls. Both sets take the same blocks of the shared
// dimension, so they give the same bits.
//
// Tiles names the set: its tile's kMr rows and kNr columns, Pack (the
// set's PackPanels, of kMr lines for A and kNr for B) and Tile (one tile
// of C).
#include <algorithm>
#include <cstddef>
#include <new>

#include "engine/numerics/aligned_doubles.h"
#include "engine/numerics/wide/small_multiply.h"

namespace {

constexpr int kSmallest = 16;  // the least m, n and k that the tiles take
constexpr int kKc = 256;       // the shared dimension taken at once
constexpr int kMc = 96;        // rows of A packed at once
constexpr int kNc = 384;       // columns of B packed at once

template <class Tiles>
int BlockedMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda,
                    const double* b, int ldb, double beta, double* c, int ldc)
{
    constexpr int kMr = Tiles::kMr, kNr = Tiles::kNr;
    static_assert(kMc % kMr == 0 && kNc % kNr == 0, "a block holds whole panels");
    if (m < kSmallest || n < kSmallest || k < kSmallest)
        return SmallMultiply(transA, transB, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
    // Each thread keeps its panels from call to call: the blocked passes
    // call once per block of cases.
    // (On 64-byte boundaries: the kernel loads B's panels aligned.)
    thread_local AlignedDoubles aPanels, bPanels;
    try {
        aPanels.resize(std::size_t(kMc + kMr) * kKc);
        bPanels.resize(std::size_t(kNc + kNr) * kKc);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    double* ap = aPanels.data();
    double* bp = bPanels.data();
    for (int jc = 0; jc < n; jc += kNc) {
        const int nc = std::min(kNc, n - jc);
        for (int pc = 0; pc < k; pc += kKc) {
            const int kc = std::min(kKc, k - pc);
            const bool add = beta != 0.0 || pc > 0;
            // B's columns run along its stored rows when it is stored
            // transposed; A's rows do when it is not.
            Tiles::template Pack<kNr>(b, ldb, transB, jc, nc, pc, kc, bp);
            for (int ic = 0; ic < m; ic += kMc) {
                const int mc = std::min(kMc, m - ic);
                Tiles::template Pack<kMr>(a, lda, !transA, ic, mc, pc, kc, ap);
                for (int jr = 0; jr < nc; jr += kNr) {
                    const int cols = std::min(kNr, nc - jr);
                    const double* bPanel = bp + std::size_t(jr) * kc;
                    for (int ir = 0; ir < mc; ir += kMr) {
                        const int rows = std::min(kMr, mc - ir);
                        const double* aPanel = ap + std::size_t(ir) * kc;
                        double* tile = c + std::size_t(ic + ir) * ldc + jc + jr;
                        Tiles::Tile(kc, aPanel, bPanel, alpha, add, tile, ldc, rows, cols);
                    }
                }
            }
        }
    }
    return 1;
}

}  // namespace
