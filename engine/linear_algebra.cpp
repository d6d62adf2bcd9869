/*
 * Dense matrix routines on arrays of row pointers: singular value decomposition with its
 * back-substitution, eigenvectors of a symmetric matrix, LU solution of a linear system, product,
 * transpose and a dump. The decompositions and LuSolve overwrite their input matrix and return 1,
 * or 0 on failure. After SvdDecompose has returned 1, its a, w and v go to SvdBackSubstitute as u,
 * w and v. That routine leaves out only singular values of exactly 0, so a caller that wants small
 * ones ignored must set them to 0 between the two calls.
 */
#include "engine/linear_algebra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/report.h"
#include "engine/progress.h"

namespace {

// |a| with the sign of b.
inline double WithSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// A work vector of n doubles; false after message 20.
bool Work(std::vector<double>& v, int n)
{
    try {
        // At least one element, so an n of 0 still gives a usable array and a negative n is not
        // cast to a huge size.
        v.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0);
        return true;
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return false;
    }
}

// For the columns j of [from, n): s_j = sum over rows k of [r0, m) of
// a[k][c] * a[k][j], walking the matrix row by row (each sum still in
// ascending k, as the column-wise formula adds it).
void ColumnDots(double** a, int r0, int m, int c, int from, int n, double* s)
{
    // Only s[from..n) is cleared and filled; earlier entries keep their old values. With r0 >= m
    // the sums are 0.
    std::fill(s + from, s + n, 0.0);
    for (int k = r0; k < m; ++k) {
        const double* row = a[k];
        const double akc = row[c];
        for (int j = from; j < n; ++j) s[j] += akc * row[j];
    }
}

// a[k][j] += f_j * a[k][c] for the rows k of [r0, m) and the columns of [from, n).
void AddColumnMultiples(double** a, int r0, int m, int c, int from, int n, const double* f)
{
    for (int k = r0; k < m; ++k) {
        double* row = a[k];
        const double akc = row[c];
        for (int j = from; j < n; ++j) row[j] += f[j] * akc;
    }
}

} // namespace

// Square root of a^2 + b^2 with the larger magnitude factored out, so that squaring a large value
// does not overflow: 3 and 4 give 4 * sqrt(1 + 0.5625) = 5. Two zeros give 0 without a division.
double Pythag(double a, double b)
{
    const double absa = std::fabs(a), absb = std::fabs(b);
    if (absa > absb) return absa * std::sqrt(1.0 + Square(absb / absa));
    if (absb != 0.0) return absb * std::sqrt(1.0 + Square(absa / absb));
    return 0.0;
}

// Factors a (m x n) into U * diag(w) * V^T: U replaces a, and v receives V itself, not its
// transpose. Householder reflections leave a bidiagonal matrix, diagonal in w and superdiagonal in
// rv1; the reflections stored in a are expanded into V and U; QR sweeps then drive rv1 to zero.
// The singular values come out nonnegative but unsorted. On a return of 0 the arrays may be partly
// overwritten.
int SvdDecompose(double** a, int m, int n, double* w, double** v)
{
    std::vector<double> rv1, dots;
    if (!Work(rv1, n) || !Work(dots, n)) return 0;
    double g = 0.0, scale = 0.0, anorm = 0.0;
    int l = 0;

    // Householder reduction to bidiagonal form.
    ShowInfoMsg(8);
    for (int i = 0; i < n; ++i) {
        l = i + 1;
        // The superdiagonal entry left by the row step of the previous pass, scaled back. For i =
        // 0 both factors are 0, and the split search of the QR sweeps relies on this rv1[0] = 0.
        rv1[i] = scale * g;
        g = scale = 0.0;
        double s = 0.0;
        if (i < m) {
            // Dividing by the sum of magnitudes keeps the squares in range. A column of zeros
            // needs no reflection and gives w[i] = 0.
            for (int k = i; k < m; ++k) scale += std::fabs(a[k][i]);
            if (scale != 0.0) {
                for (int k = i; k < m; ++k) {
                    a[k][i] /= scale;
                    s += a[k][i] * a[k][i];
                }
                const double f = a[i][i];
                // g takes the sign opposite to f, so f - g cannot cancel. Column (3, 4) has scale
                // 7 and s = 25/49, hence g = -5/7 and w[i] = 7 * g = -5, the column's length with
                // the sign turned.
                g = -WithSign(std::sqrt(s), f);
                const double h = f * g - s;
                a[i][i] = f - g;
                // h is minus half the squared length of the reflection vector now in column i, so
                // adding (dot / h) times that vector reflects each later column.
                ColumnDots(a, i, m, i, l, n, dots.data());
                for (int j = l; j < n; ++j) dots[j] /= h;
                AddColumnMultiples(a, i, m, i, l, n, dots.data());
                for (int k = i; k < m; ++k) a[k][i] *= scale;
            }
        }
        w[i] = scale * g;
        g = scale = 0.0;
        s = 0.0;
        // The last column has no superdiagonal entry to its right, so it gets no row step.
        if (i < m && i != n - 1) {
            for (int k = l; k < n; ++k) scale += std::fabs(a[i][k]);
            if (scale != 0.0) {
                for (int k = l; k < n; ++k) {
                    a[i][k] /= scale;
                    s += a[i][k] * a[i][k];
                }
                const double f = a[i][l];
                g = -WithSign(std::sqrt(s), f);
                const double h = f * g - s;
                a[i][l] = f - g;
                // rv1[l..n) is scratch space here: each of these entries gets its final value at
                // the top of its own later pass.
                for (int k = l; k < n; ++k) rv1[k] = a[i][k] / h;
                for (int j = l; j < m; ++j) {
                    double t = 0.0;
                    for (int k = l; k < n; ++k) t += a[j][k] * a[i][k];
                    for (int k = l; k < n; ++k) a[j][k] += t * rv1[k];
                }
                for (int k = l; k < n; ++k) a[i][k] *= scale;
            }
        }
        // The largest |w| + |rv1| is the yardstick by which the sweeps call an entry negligible.
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
        ProgressUpdate(20 * i / n);
    }

    // Right-hand transformations.
    ShowInfoMsg(9);
    // Runs backwards so that each reflection is applied to the trailing block of V already built.
    // g and l carry over from the previous step, as rv1[i + 1] and i + 1.
    for (int i = n - 1; i >= 0; --i) {
        if (i < n - 1) {
            // a[i][l] * g equals the unscaled h of the row step, so column i of v briefly holds
            // the reflection vector divided by h. It is cleared again below, once the later
            // columns have used it.
            if (g != 0.0) {
                // Double division to avoid a possible underflow.
                for (int j = l; j < n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
                for (int j = l; j < n; ++j) {
                    double s = 0.0;
                    for (int k = l; k < n; ++k) s += a[i][k] * v[k][j];
                    for (int k = l; k < n; ++k) v[k][j] += s * v[k][i];
                }
            }
            for (int j = l; j < n; ++j) v[i][j] = v[j][i] = 0.0;
        }
        v[i][i] = 1.0;
        g = rv1[i];
        l = i;
        ProgressUpdate(20 * (n - i) / n + 20);
    }

    // Left-hand transformations.
    ShowInfoMsg(10);
    // With m < n only the first m columns had a column step, so there are only min(m, n)
    // reflections to expand.
    for (int i = std::min(m, n) - 1; i >= 0; --i) {
        l = i + 1;
        g = w[i];
        for (int j = l; j < n; ++j) a[i][j] = 0.0;
        if (g != 0.0) {
            g = 1.0 / g;
            ColumnDots(a, l, m, i, l, n, dots.data());
            // a[i][i] times w[i] is the unscaled h of the column step; g is already the reciprocal
            // of w[i].
            for (int j = l; j < n; ++j) dots[j] = (dots[j] / a[i][i]) * g;
            AddColumnMultiples(a, i, m, i, l, n, dots.data());
            for (int j = i; j < m; ++j) a[j][i] *= g;
        } else {
            for (int j = i; j < m; ++j) a[j][i] = 0.0;
        }
        // Adds the 1 of the identity matrix to the reflected column. Where w[i] was 0 the column
        // was cleared, so it becomes a unit column.
        a[i][i] += 1.0;
        ProgressUpdate(20 * (n - i) / n + 40);
    }

    // Diagonalisation of the bidiagonal form by QR sweeps with implicit shifts.
    // The rotations that act on the columns of U are gathered in an n x n
    // matrix and applied to U once at the end: a rotation then costs n
    // instead of m operations, and U is walked row by row.
    ShowInfoMsg(11);
    std::vector<double> rotations;
    try {
        rotations.assign(static_cast<std::size_t>(n) * n, 0.0);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    for (int j = 0; j < n; ++j) rotations[static_cast<std::size_t>(j) * n + j] = 1.0;
    // Values converge from the last to the first; each k repeats its sweeps until rv1[k] is
    // negligible.
    for (int k = n - 1; k >= 0; --k) {
        for (int sweep = 1;; ++sweep) {
            bool cancel = true;
            int nm = 0;
            // Looks back from k for the start of a block that can be treated alone. An entry is
            // negligible when adding it leaves anorm unchanged: in double precision with anorm =
            // 1, 1e-17 is and 1e-15 is not. As rv1[0] is 0, the first test holds at l = 0 at the
            // latest, before w[-1] would be read.
            for (l = k; l >= 0; --l) {
                nm = l - 1;
                if (std::fabs(rv1[l]) + anorm == anorm) {
                    cancel = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm) break;
            }
            // Here w[l - 1] is negligible but rv1[l] is not. Rotating column l - 1 of U against
            // columns l to k moves rv1[l] out of the block, until what is left of it is negligible
            // too.
            if (cancel) {
                double c = 0.0, s = 1.0;
                for (int i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm) break;
                    g = w[i];
                    double h = Pythag(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    for (int j = 0; j < n; ++j) {
                        double* row = &rotations[static_cast<std::size_t>(j) * n];
                        const double y = row[nm], z = row[i];
                        row[nm] = y * c + z * s;
                        row[i] = z * c - y * s;
                    }
                }
            }
            double z = w[k];
            if (l == k) {
                // Turning the sign of the value together with its column of v leaves the product U
                // * diag(w) * V^T unchanged.
                if (z < 0.0) {
                    w[k] = -z;
                    for (int j = 0; j < n; ++j) v[j][k] = -v[j][k];
                }
                break;
            }
            // The test follows the convergence check, so 30 QR steps are allowed and only a value
            // still unconverged after them fails.
            if (sweep > 30) {
                ShowErrorMsg(56);
                return 0;
            }
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            double h = rv1[k];
            // The shift comes from the bottom corner of the block: w[k - 1], w[k], rv1[k - 1] and
            // rv1[k]. In the second formula for f, WithSign gives g the sign of f, so that sum has
            // a magnitude of at least 1.
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = Pythag(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + WithSign(g, f))) - h)) / x;
            double c = 1.0, s = 1.0;
            // Each pass makes two rotations, one on columns j and j + 1 of V, one on the same
            // columns of U. Together they push the unwanted entry one place down until it leaves
            // the block at k.
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = Pythag(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int jj = 0; jj < n; ++jj) {
                    const double vx = v[jj][j], vz = v[jj][i];
                    v[jj][j] = vx * c + vz * s;
                    v[jj][i] = vz * c - vx * s;
                }
                z = Pythag(f, h);
                w[j] = z;
                // With z = 0 any rotation will do, so c and s of the first rotation stay in use.
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int jj = 0; jj < n; ++jj) {
                    double* row = &rotations[static_cast<std::size_t>(jj) * n];
                    const double ay = row[j], az = row[i];
                    row[j] = ay * c + az * s;
                    row[i] = az * c - ay * s;
                }
            }
            // The first pass of the loop wrote to rv1[l], which lies outside the block; 0 restores
            // the split there.
            rv1[l] = 0.0;
            rv1[k] = f;
            w[k] = x;
        }
        ProgressUpdate(20 * (n - k) / n + 60);
    }
    // Multiplies U by the gathered rotations. The new row is built in dots because every new entry
    // needs all the old entries of that row.
    for (int r = 0; r < m; ++r) {
        double* row = a[r];
        std::fill(dots.begin(), dots.end(), 0.0);
        for (int k = 0; k < n; ++k) {
            const double ark = row[k];
            const double* q = &rotations[static_cast<std::size_t>(k) * n];
            for (int j = 0; j < n; ++j) dots[j] += ark * q[j];
        }
        std::copy(dots.begin(), dots.begin() + n, row);
    }
    return 1;
}

// Computes x = V * diag(1/w) * U^T * b, the least-squares solution of the system that was
// decomposed. b has m entries and is read in full before x, with n entries, is written.
int SvdBackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b, double* x)
{
    std::vector<double> t;
    if (!Work(t, n)) return 0;
    // U^T b row by row: t_j = sum_i u[i][j] b_i.
    for (int i = 0; i < m; ++i) {
        const double* row = u[i];
        const double bi = b[i];
        for (int j = 0; j < n; ++j) t[j] += row[j] * bi;
    }
    // A zero singular value contributes nothing instead of causing a division by zero; among
    // equally good solutions this picks the shortest.
    for (int j = 0; j < n; ++j) t[j] = w[j] != 0.0 ? t[j] / w[j] : 0.0;
    for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int k = 0; k < n; ++k) s += v[j][k] * t[k];
        x[j] = s;
    }
    return 1;
}

// Replaces the symmetric matrix a by its eigenvectors, one per column, with the eigenvalue of
// column j in d[j], unsorted. Only the diagonal and the lower triangle are read as input; the
// upper triangle becomes work space. A return of 0 after message 57 leaves a and d half
// transformed.
int SymmetricEigenDecompose(double** a, int n, double* d)
{
    std::vector<double> e;
    if (!Work(e, n)) return 0;
    // Householder reduction to tridiagonal form.
    for (int i = n - 1; i > 0; --i) {
        const int l = i - 1;
        double h = 0.0;
        if (l > 0) {
            double scale = 0.0;
            for (int k = 0; k < i; ++k) scale += std::fabs(a[i][k]);
            if (scale == 0.0) {
                // The row is already zero left of the diagonal, so there is no reflection. h stays
                // 0, and through d[i] it tells the accumulation to skip this row.
                e[i] = a[i][l];
            } else {
                for (int k = 0; k < i; ++k) {
                    a[i][k] /= scale;
                    h += a[i][k] * a[i][k];
                }
                double f = a[i][l];
                double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
                e[i] = scale * g;
                h -= f * g;
                a[i][l] = f - g;
                f = 0.0;
                for (int j = 0; j < i; ++j) {
                    // The upper triangle keeps the reflection vector divided by h for the
                    // accumulation, while row i keeps the vector itself. The two sums below form a
                    // matrix-vector product from the lower triangle alone, using a[k][j] for
                    // a[j][k] by symmetry.
                    a[j][i] = a[i][j] / h;
                    g = 0.0;
                    for (int k = 0; k <= j; ++k) g += a[j][k] * a[i][k];
                    for (int k = j + 1; k < i; ++k) g += a[k][j] * a[i][k];
                    e[j] = g / h;
                    f += e[j] * a[i][j];
                }
                const double hh = f / (h + h);
                for (int j = 0; j < i; ++j) {
                    f = a[i][j];
                    // Row j needs the corrected e[0] to e[j] and no later ones, so correction and
                    // update can share one loop.
                    e[j] = g = e[j] - hh * f;
                    for (int k = 0; k <= j; ++k) a[j][k] -= f * e[k] + g * a[i][k];
                }
            }
        } else {
            e[i] = a[i][l];
        }
        d[i] = h;
        ProgressUpdate(static_cast<int>(10.0 * (n - i) / n + 25.0));
    }
    d[0] = 0.0;
    e[0] = 0.0;
    // Accumulation of the transformation.
    for (int i = 0; i < n; ++i) {
        // Until now d[i] held h of the reflection, nonzero only where one was made; below it takes
        // the diagonal element.
        if (d[i] != 0.0) {
            for (int j = 0; j < i; ++j) {
                double g = 0.0;
                for (int k = 0; k < i; ++k) g += a[i][k] * a[k][j];
                for (int k = 0; k < i; ++k) a[k][j] -= g * a[k][i];
            }
        }
        d[i] = a[i][i];
        a[i][i] = 1.0;
        for (int j = 0; j < i; ++j) a[j][i] = a[i][j] = 0.0;
        ProgressUpdate(static_cast<int>(10.0 * i / n + 35.0));
    }

    // QL with implicit shifts on the tridiagonal matrix.
    ShowInfoMsg(33);
    // Moves the off-diagonal down one place, so that e[i] couples d[i] and d[i + 1].
    for (int i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0.0;
    for (int l = 0; l < n; ++l) {
        int sweeps = 0;
        int m;
        do {
            // Finds the first negligible off-diagonal at or after l. If that is l itself, d[l] is
            // an eigenvalue and the next l can start.
            for (m = l; m < n - 1; ++m) {
                const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
                if (std::fabs(e[m]) + dd == dd) break;
            }
            if (m == l) break;
            if (sweeps++ == 30) {
                ShowFatalMsg(57);
                return 0;
            }
            double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
            double r = Pythag(g, 1.0);
            g = d[m] - d[l] + e[l] / (g + WithSign(r, g));
            double s = 1.0, c = 1.0, p = 0.0;
            int i = m - 1;
            for (; i >= l; --i) {
                double f = s * e[i];
                const double b = c * e[i];
                e[i + 1] = (r = Pythag(f, g));
                // A rotation of zero length splits the matrix early: the pending p is taken off
                // d[i + 1] and the search starts again. The later test i >= l tells this exit from
                // a completed pass whose last r happens to be 0.
                if (r == 0.0) {
                    d[i + 1] -= p;
                    e[m] = 0.0;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2.0 * c * b;
                d[i + 1] = g + (p = s * r);
                g = c * r - b;
                // Applies the same rotation to columns i and i + 1 of a, which turns them into
                // eigenvectors.
                for (int k = 0; k < n; ++k) {
                    f = a[k][i + 1];
                    a[k][i + 1] = s * a[k][i] + c * f;
                    a[k][i] = c * a[k][i] - s * f;
                }
            }
            if (r == 0.0 && i >= l) continue;
            d[l] -= p;
            e[l] = g;
            e[m] = 0.0;
        } while (m != l);
        ProgressUpdate(static_cast<int>(40.0 * l / n + 45.0));
    }
    return 1;
}

void TransposeSquareMatrix(double** a, int n)
{
    // Visits only the entries below the diagonal; going over the whole matrix would swap each pair
    // back.
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) std::swap(a[i][j], a[j][i]);
}

// Solves a * x = b by LU decomposition with row pivoting; x replaces b and the factors replace a.
// Rows are exchanged by swapping the pointers in a, so afterwards a[i] may point to another row,
// and a caller that needs the original order must keep its own pointers. Returns 0 without memory
// or when a row is all zeros.
int LuSolve(double** a, int n, double* b)
{
    std::vector<double> scale;
    std::vector<int> pivot;
    if (!Work(scale, n)) return 0;
    try {
        pivot.assign(static_cast<std::size_t>(std::max(n, 1)), 0);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0) return 0;
        scale[i] = 1.0 / big;
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // Compares pivots relative to the largest entry of their row: of the rows (1, 1000)
            // and (1, 2) the second wins, with 0.5 against 0.001. On a tie the later row wins.
            const double merit = scale[i] * std::fabs(sum);
            if (merit >= big) {
                big = merit;
                imax = i;
            }
        }
        if (j != imax) {
            std::swap(a[imax], a[j]);
            // One-way copy: row j is finished, so its own scale is not needed again.
            scale[imax] = scale[j];
        }
        pivot[j] = imax;
        // An exactly zero pivot becomes tiny so that the divisions can go on; this case does not
        // return 0.
        if (a[j][j] == 0.0) a[j][j] = 1e-20;
        if (j != n - 1) {
            const double inverse = 1.0 / a[j][j];
            for (int i = j + 1; i < n; ++i) a[i][j] *= inverse;
        }
    }
    int first = -1;  // the first nonzero entry of b: the leading zeros stay zero
    for (int i = 0; i < n; ++i) {
        const int ip = pivot[i];
        // Applies the row exchanges to b on the way: b[ip] belongs to row i, and the entry
        // displaced from b[i] takes its place. L has an implied unit diagonal, so this pass needs
        // no division.
        double sum = b[ip];
        b[ip] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j) sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j) sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
    return 1;
}

// C (n x m) = A (n x k) * B (k x m). Each row of C is cleared before the factors are read for it,
// so C must not share rows with A or B.
void MatrixMultiply(double** A, double** B, double** C, int n, int k, int m)
{
    for (int i = 0; i < n; ++i) {
        std::fill(C[i], C[i] + m, 0.0);
        for (int p = 0; p < k; ++p) {
            const double aip = A[i][p];
            for (int j = 0; j < m; ++j) C[i][j] += aip * B[p][j];
        }
    }
}

void DumpMatrix(double** a, int rows, int cols)
{
    std::printf("dumping matrix\n");
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) std::printf("%g\t", a[i][j]);
        std::printf("\n");
    }
}
