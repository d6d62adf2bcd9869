#!/usr/bin/env python3
"""The peer of bench_input_selection: scikit-learn's SequentialFeatureSelector
with a k-nearest-neighbours regressor, forward and backward, on the cases the
benchmark wrote, one thread like the engine. Prints "<name> <seconds>" lines;
the chosen masks go to standard error for the reader.

Usage: input_selection_peer.py <cases file> <inputs>
"""
import sys
import time

from peer_blas import report_blas  # one thread for every library, before numpy loads

import numpy as np  # noqa: E402
from sklearn.feature_selection import SequentialFeatureSelector  # noqa: E402
from sklearn.neighbors import KNeighborsRegressor  # noqa: E402

report_blas("scikit-learn")
x = np.fromfile(sys.argv[1], dtype="<f8").reshape(-1, int(sys.argv[2]) + 1)
X, y = x[:, :-1], x[:, -1]
for direction in ("forward", "backward"):
    start = time.process_time()
    sfs = SequentialFeatureSelector(KNeighborsRegressor(), n_features_to_select=2, direction=direction, cv=2, n_jobs=1)
    sfs.fit(X, y)
    print("%s_seconds %r" % (direction, time.process_time() - start))
    print("%s mask %s" % (direction, "".join("1" if b else "0" for b in sfs.get_support())), file=sys.stderr)
