#!/usr/bin/env python3
"""The peer of the second-order epochs in bench_backprop_epoch: scikit-learn's
MLPRegressor with the L-BFGS solver on the same data and network size
(10-20-1, logistic hidden units), one thread; prints the time per iteration
and the RMS training error after the given number of iterations.

Usage: mlp_peer.py <data file> <cases> <inputs> <iterations>
"""
import sys
import time
import warnings

from peer_blas import report_blas  # one thread for every library, before numpy loads

import numpy as np  # noqa: E402
from sklearn.exceptions import ConvergenceWarning  # noqa: E402
from sklearn.neural_network import MLPRegressor  # noqa: E402


def main():
    report_blas("scikit-learn")
    path, cases, inputs, iterations = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    rows = np.fromfile(path).reshape(cases, inputs + 1)
    x, y = rows[:, :inputs], rows[:, inputs]
    model = MLPRegressor(hidden_layer_sizes=(20,), activation="logistic", solver="lbfgs", alpha=0.0,
                         max_iter=iterations, max_fun=10 * iterations, tol=0.0, random_state=1)
    warnings.simplefilter("ignore", ConvergenceWarning)
    start = time.process_time()
    model.fit(x, y)
    seconds = time.process_time() - start
    rms = float(np.sqrt(np.mean((model.predict(x) - y) ** 2)))
    print(f"mlp_seconds_per_iteration {seconds / max(model.n_iter_, 1):.9f}")
    print(f"mlp_iterations {model.n_iter_}")
    print(f"mlp_rms {rms:.9g}")


if __name__ == "__main__":
    main()
