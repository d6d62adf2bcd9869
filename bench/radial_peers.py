#!/usr/bin/env python3
"""The peers of bench_radial_least_squares: numpy's least squares and
scikit-learn's K-means on the data files the benchmark wrote, each timed as
the best of several runs in processor time, one thread each like the engine
(with SORVEX_PEER_THREADS=all on every core, in wall time).

Usage: radial_peers.py <folder> <cases> <inputs> <units>
"""
import os
import sys

from peer_blas import clock, report_blas  # the threads of every library, before numpy loads

import numpy as np  # noqa: E402
from sklearn.cluster import KMeans  # noqa: E402


def best_of(runs, f):
    best = float("inf")
    result = None
    for _ in range(runs):
        start = clock()
        result = f()
        best = min(best, clock() - start)
    return best, result


def main():
    report_blas("numpy and scikit-learn")
    folder, cases, inputs, units = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    design = np.fromfile(os.path.join(folder, "design.f64")).reshape(cases, units + 1)
    target = np.fromfile(os.path.join(folder, "target.f64"))
    data = np.fromfile(os.path.join(folder, "inputs.f64")).reshape(cases, inputs)

    seconds, (x, *_rest) = best_of(10, lambda: np.linalg.lstsq(design, target, rcond=None))
    print(f"lstsq_seconds {seconds:.9f}")
    print(f"lstsq_residual {np.linalg.norm(design @ x - target):.12g}")

    # The engine's K-means: the first cases as the initial centres, moves
    # until no case changes its centre.
    def kmeans():
        return KMeans(n_clusters=units, init=data[:units], n_init=1, algorithm="lloyd",
                      max_iter=15000, tol=0.0).fit(data)

    seconds, model = best_of(10, kmeans)
    print(f"kmeans_seconds {seconds:.9f}")
    print(f"kmeans_iterations {model.n_iter_}")
    print(f"kmeans_inertia {model.inertia_:.12g}")


if __name__ == "__main__":
    main()
