"""What the Python peers share: the number of threads of every numeric
library (set before numpy loads), the clock the peer is timed by, and a line
on standard error naming the BLAS the peer runs on, so that every ratio says
what it was measured against.

The benchmark program sets SORVEX_PEER_THREADS to "all" for a peer run on
every core at the libraries' default thread counts, timed by the wall
clock; otherwise every library keeps to one thread, timed in processor
time. It sets OPENBLAS_CORETYPE where the processor has kernels wider than
those OpenBLAS would choose by itself."""
import os
import sys
import time

ALL_CORES = os.environ.get("SORVEX_PEER_THREADS") == "all"

for _name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    if ALL_CORES:
        os.environ.pop(_name, None)
    else:
        os.environ.setdefault(_name, "1")


def clock():
    """Wall time on every core, processor time on one."""
    return time.perf_counter() if ALL_CORES else time.process_time()


def report_blas(peer):
    """Prints the BLAS libraries loaded into this process (after the peer's
    imports) to standard error."""
    try:
        from threadpoolctl import threadpool_info
    except ImportError:
        print("%s BLAS: unknown (python3-threadpoolctl missing)" % peer, file=sys.stderr)
        return
    libraries = [i for i in threadpool_info() if i.get("user_api") == "blas"]
    if not libraries:
        print("%s BLAS: none loaded" % peer, file=sys.stderr)
    for i in libraries:
        print("%s BLAS: %s %s (%s, %s), %s thread(s), %s" % (
            peer, i.get("internal_api"), i.get("version"), i.get("threading_layer", "-"),
            i.get("architecture", "-"), i.get("num_threads"), i.get("filepath")), file=sys.stderr)
