"""What the Python peers share: one thread for every numeric library (set
before numpy loads), and a line on standard error naming the BLAS the peer
runs on, so that every ratio says what it was measured against."""
import os
import sys

for _name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_name, "1")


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
