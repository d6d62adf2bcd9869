# Reads each ONNX model named on the command line back with the ONNX
# project's Python package and runs its full check (shape inference
# included); prints "ok" or "error: ..." a line per model.
import sys

import onnx

for path in sys.argv[1:]:
    try:
        onnx.checker.check_model(onnx.load(path), full_check=True)
        print("ok")
    except Exception as e:  # every refusal is reported, the others still run
        print("error: " + str(e).splitlines()[0] if str(e) else "error: " + type(e).__name__)
