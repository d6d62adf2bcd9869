#pragma once
// The products too small for a tile set's panels, on Eigen's kernels: its
// matrix-vector and small-product paths beat a tile that would be mostly
// padding, and the copying into panels. Included by each tile set's source
// only, so that Eigen is compiled for that set's instructions.
#include <new>

#include <Eigen/Core>

namespace {

int SmallMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda,
                  const double* b, int ldb, double beta, double* c, int ldc)
{
    using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    using Stride = Eigen::OuterStride<>;
    using Operand = Eigen::Map<const RowMajor, 0, Stride>;
    Eigen::Map<RowMajor, 0, Stride> out(c, m, n, Stride(ldc));
    const auto with = [](bool transposed, int rows, int cols, const double* x, int ld, auto&& f) {
        if (transposed) f(Operand(x, cols, rows, Stride(ld)).transpose());
        else f(Operand(x, rows, cols, Stride(ld)));
    };
    // Eigen takes its work space before it adds any product to C (which a
    // beta of 0 has only cleared).
    try {
        with(transA, m, k, a, lda, [&](const auto& opA) {
            with(transB, k, n, b, ldb, [&](const auto& opB) {
                if (beta == 0.0) out.noalias() = alpha * opA * opB;
                else out.noalias() += alpha * opA * opB;
            });
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

}  // namespace
