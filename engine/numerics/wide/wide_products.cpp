#include "engine/numerics/wide/wide_products.h"

#include <new>

#include <Eigen/Core>
#include <Eigen/QR>

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Stride = Eigen::OuterStride<>;
using Operand = Eigen::Map<const RowMajor, 0, Stride>;
using Result = Eigen::Map<RowMajor, 0, Stride>;

// op(X): rows x cols as used, stored transposed when `transposed`.
template <class F>
void WithOperand(bool transposed, int rows, int cols, const double* x, int ld, F&& f)
{
    if (transposed) f(Operand(x, cols, rows, Stride(ld)).transpose());
    else f(Operand(x, rows, cols, Stride(ld)));
}

}  // namespace

int WideMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda, const double* b,
                 int ldb, double beta, double* c, int ldc)
{
    Result out(c, m, n, Stride(ldc));
    // The work space is taken before any product is added to C (which a
    // beta of 0 has only cleared).
    try {
        WithOperand(transA, m, k, a, lda, [&](const auto& opA) {
            WithOperand(transB, k, n, b, ldb, [&](const auto& opB) {
                if (beta == 0.0) out.noalias() = alpha * opA * opB;
                else out.noalias() += alpha * opA * opB;
            });
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int WideAddUpperGram(int d, int k, const double* rows, double* a)
{
    // The rows are the columns of a column-major d x k matrix V, and the
    // upper triangle of the row-major matrix is the lower one column-major.
    using ColumnMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor>;
    const Eigen::Map<const ColumnMajor> v(rows, d, k);
    Eigen::Map<ColumnMajor> out(a, d, d);
    // The work space is taken before any product is added to a.
    try {
        out.selfadjointView<Eigen::Lower>().rankUpdate(v);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int WideQrApply(int h, int n, int count, double* a, double* c)
{
    using ColumnMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor>;
    Eigen::Map<ColumnMajor> am(a, h, n), cm(c, h, count);
    try {
        Eigen::Ref<ColumnMajor> in(am);
        const Eigen::HouseholderQR<Eigen::Ref<ColumnMajor>> qr(in);
        qr.householderQ().transpose().applyThisOnTheLeft(cm);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}
