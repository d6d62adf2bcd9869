#!/usr/bin/env python3
"""The peer of bench_quasi_newton: scipy's BFGS on the very error our
quasi-Newton training minimises, from the same start weights.

  quasi_newton_peer.py export <folder>
      writes <set>.raw (cases x (inputs + 1) doubles: the inputs, then the
      class code 1..K or the regression target) for wine, breast cancer and
      diabetes, and prints "<set>_cases", "<set>_inputs" and "<set>_classes"
      (0 for regression).

  quasi_newton_peer.py bfgs <folder> <set> <cases> <inputs> <hidden> <outputs>
                            <logistic outputs 0/1> <iterations> <seed>...
      reads <set>.rows (the scaled input units and target units of each
      training case, as our pre-processing gives them) and <set>_<seed>.w
      (the start weights: per hidden unit, then per output unit, its weights
      and then its threshold; a unit's input is w.x - threshold), minimises
      half the sum-squared error per case with logistic hidden units, and
      prints per seed the start and final error (mean over cases and output
      units of the squared difference) and the per cent of cases right.
"""
import sys

from peer_blas import report_blas  # one thread for every library, before numpy loads

import numpy as np  # noqa: E402


def export(folder):
    from sklearn.datasets import load_breast_cancer, load_diabetes, load_wine
    for name, loader, classes in (("wine", load_wine, True), ("cancer", load_breast_cancer, True),
                                  ("diabetes", load_diabetes, False)):
        x, y = loader(return_X_y=True)
        target = (y + 1).astype(float) if classes else y.astype(float)
        np.hstack([x, target[:, None]]).astype(np.float64).tofile(f"{folder}/{name}.raw")
        print(f"{name}_cases {x.shape[0]}")
        print(f"{name}_inputs {x.shape[1]}")
        print(f"{name}_classes {len(np.unique(y)) if classes else 0}")


def logistic(a):
    return 0.5 * (1.0 + np.tanh(0.5 * a))


class Mlp:
    def __init__(self, x, t, hidden, logistic_out):
        self.x, self.t, self.h, self.logistic_out = x, t, hidden, logistic_out
        self.n_in, self.n_out = x.shape[1], t.shape[1]

    def unpack(self, w):
        a = self.h * (self.n_in + 1)
        w1 = w[:a].reshape(self.h, self.n_in + 1)
        w2 = w[a:].reshape(self.n_out, self.h + 1)
        return w1, w2

    def forward(self, w):
        w1, w2 = self.unpack(w)
        hid = logistic(self.x @ w1[:, :-1].T - w1[:, -1])
        a = hid @ w2[:, :-1].T - w2[:, -1]
        return hid, (logistic(a) if self.logistic_out else a)

    def value_and_gradient(self, w):
        w1, w2 = self.unpack(w)
        hid, y = self.forward(w)
        n = self.x.shape[0]
        d = (y - self.t) / n
        f = 0.5 * np.sum((y - self.t) ** 2) / n
        if self.logistic_out:
            d = d * y * (1.0 - y)
        g2 = np.hstack([d.T @ hid, -d.sum(axis=0)[:, None]])
        dh = (d @ w2[:, :-1]) * hid * (1.0 - hid)
        g1 = np.hstack([dh.T @ self.x, -dh.sum(axis=0)[:, None]])
        return f, np.concatenate([g1.ravel(), g2.ravel()])

    def mse(self, w):
        return float(np.mean((self.forward(w)[1] - self.t) ** 2))

    def correct(self, w):
        y = self.forward(w)[1]
        if self.n_out == 1:
            right = (y[:, 0] > 0.5) == (self.t[:, 0] > 0.5)
        else:
            right = np.argmax(y, axis=1) == np.argmax(self.t, axis=1)
        return 100.0 * float(np.mean(right))


def bfgs(args):
    from scipy.optimize import minimize
    folder, name = args[0], args[1]
    cases, inputs, hidden, outputs, logistic_out, iterations = (int(a) for a in args[2:8])
    rows = np.fromfile(f"{folder}/{name}.rows").reshape(cases, inputs + outputs)
    mlp = Mlp(rows[:, :inputs], rows[:, inputs:], hidden, bool(logistic_out))
    for seed in args[8:]:
        w0 = np.fromfile(f"{folder}/{name}_{seed}.w")
        result = minimize(mlp.value_and_gradient, w0, jac=True, method="BFGS",
                          options={"maxiter": iterations, "gtol": 0.0})
        print(f"bfgs_{seed}_start {mlp.mse(w0):.12g}")
        print(f"bfgs_{seed}_mse {mlp.mse(result.x):.12g}")
        print(f"bfgs_{seed}_correct {mlp.correct(result.x):.6g}")
        print(f"bfgs_{seed}_iterations {result.nit}")


def main():
    report_blas("scipy")
    if sys.argv[1] == "export":
        export(sys.argv[2])
    else:
        bfgs(sys.argv[2:])


if __name__ == "__main__":
    main()
