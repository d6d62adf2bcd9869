#include "engine/numerics/wide/wide_products.h"

#include <new>

#include <Eigen/Core>
#include <Eigen/QR>

int SORVEX_TILE_SET(AddUpperGram)(int d, int k, const double* rows, double* a)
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

int SORVEX_TILE_SET(QrApply)(int h, int n, int count, double* a, double* c)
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
