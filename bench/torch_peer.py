#!/usr/bin/env python3
"""The peer of bench_large_networks: PyTorch (Debian's python3-torch, one
thread) on a logistic network of the benchmark's sizes over the same number
of random cases: one batched forward call, and one batched forward and
backward pass with the summed squared error, each the best of <runs> runs
in processor time after one untimed run (as the benchmark times its
epoch); with SORVEX_PEER_THREADS=all at PyTorch's default thread count, in
wall time. Prints "<name> <seconds>" lines.

Usage: torch_peer.py <cases> <inputs> <hidden> <outputs> [<runs>]
"""
import sys
import time

from peer_blas import ALL_CORES, clock, report_blas  # the threads of every library, before torch loads

import torch  # noqa: E402


def best_of(runs, f):
    f()  # untimed: the first run allocates what the later ones reuse
    best = float("inf")
    for _ in range(runs):
        start = clock()
        f()
        best = min(best, clock() - start)
    return best


def main():
    cases, inputs, hidden, outputs = (int(a) for a in sys.argv[1:5])
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    if not ALL_CORES:
        torch.set_num_threads(1)
    torch.manual_seed(1)
    report_blas("PyTorch %s" % torch.__version__)
    x = torch.rand(cases, inputs, dtype=torch.float64)
    t = torch.zeros(cases, outputs, dtype=torch.float64)
    t[torch.arange(cases), torch.arange(cases) % outputs] = 1.0
    model = torch.nn.Sequential(torch.nn.Linear(inputs, hidden), torch.nn.Sigmoid(),
                                torch.nn.Linear(hidden, outputs), torch.nn.Sigmoid()).double()

    def forward():
        with torch.no_grad():
            model(x)

    def forward_backward():
        model.zero_grad()
        ((model(x) - t) ** 2).sum().backward()

    print("forward_seconds %.9f" % best_of(runs, forward))
    print("forward_backward_seconds %.9f" % best_of(runs, forward_backward))


if __name__ == "__main__":
    main()
