/*
 * Replaces a symmetric matrix by its eigenvectors in three passes that share their arrays. The
 * first leaves the reflection vectors in a and their scale factors in d, the second turns these
 * into the transformation and moves the diagonal to d, and the third rotates the off-diagonal e
 * away. Only the diagonal and lower triangle are read as input, and n must be at least 1.
 */
#pragma once
// The symmetric eigen-decomposition the engine computed before it moved to
// the libraries, kept as the reference their axes are measured against:
// Householder reduction to tridiagonal form, the transformation gathered,
// then QL with implicit shifts. On return column j of a holds the vector of
// eigenvalue d[j] (unsorted); 0 when a value needs more than 30 sweeps.
#include <cmath>
#include <vector>

#include "engine/numerics/linear_algebra.h"

inline int TridiagonalQlDecompose(double** a, int n, double* d)
{
    const auto withSign = [](double x, double y) { return y >= 0.0 ? std::fabs(x) : -std::fabs(x); };
    std::vector<double> e(n, 0.0);
    for (int i = n - 1; i > 0; --i) {
        const int l = i - 1;
        double h = 0.0;
        if (l > 0) {
            double scale = 0.0;
            for (int k = 0; k < i; ++k) scale += std::fabs(a[i][k]);
            if (scale == 0.0) {
                e[i] = a[i][l];
            } else {
                for (int k = 0; k < i; ++k) {
                    a[i][k] /= scale;
                    h += a[i][k] * a[i][k];
                }
                double f = a[i][l];
                // The sign is opposite to f, so f - g cannot cancel. A row of 3, 4 has scale 7 and
                // f = 4/7, giving g = -5/7 and e = -5.
                double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
                e[i] = scale * g;
                h -= f * g;
                a[i][l] = f - g;
                f = 0.0;
                for (int j = 0; j < i; ++j) {
                    a[j][i] = a[i][j] / h;
                    g = 0.0;
                    for (int k = 0; k <= j; ++k) g += a[j][k] * a[i][k];
                    // Past the diagonal the element is read from its mirror place, since the upper
                    // part now holds reflection vectors.
                    for (int k = j + 1; k < i; ++k) g += a[k][j] * a[i][k];
                    e[j] = g / h;
                    f += e[j] * a[i][j];
                }
                const double hh = f / (h + h);
                for (int j = 0; j < i; ++j) {
                    f = a[i][j];
                    e[j] = g = e[j] - hh * f;
                    for (int k = 0; k <= j; ++k) a[j][k] -= f * e[k] + g * a[i][k];
                }
            }
        } else {
            e[i] = a[i][l];
        }
        d[i] = h;
    }
    d[0] = 0.0;
    e[0] = 0.0;
    for (int i = 0; i < n; ++i) {
        // A zero marks a row that needed no reflection.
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
    }
    for (int i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0.0;
    for (int l = 0; l < n; ++l) {
        int sweeps = 0, m = l;
        do {
            for (m = l; m < n - 1; ++m) {
                const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
                // Negligible means that adding e[m] does not change the sum in double precision.
                if (std::fabs(e[m]) + dd == dd) break;
            }
            if (m == l) break;
            if (sweeps++ == 30) return 0;
            double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
            double r = Pythag(g, 1.0);
            // For the matrix 2 1, 1 2 this gives g = 1, and one sweep ends with d = 1, 3.
            g = d[m] - d[l] + e[l] / (g + withSign(r, g));
            double s = 1.0, c = 1.0, p = 0.0;
            int i = m - 1;
            for (; i >= l; --i) {
                double f = s * e[i];
                const double b = c * e[i];
                e[i + 1] = (r = Pythag(f, g));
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
                for (int k = 0; k < n; ++k) {
                    f = a[k][i + 1];
                    a[k][i + 1] = s * a[k][i] + c * f;
                    a[k][i] = c * a[k][i] - s * f;
                }
            }
            // The rotation broke off early, so the closing updates must be skipped and the split
            // searched again.
            if (r == 0.0 && i >= l) continue;
            d[l] -= p;
            e[l] = g;
            e[m] = 0.0;
        } while (m != l);
    }
    return 1;
}
