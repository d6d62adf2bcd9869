// Runs ONNX models in ONNX Runtime for the export's tests, all in one
// process: argv[2] is the folder holding node_modules/<package>, argv[3] the
// package (onnxruntime-node, or onnxruntime-web for its WebAssembly back
// end), argv[4] a list of jobs, one a line: model, input file (doubles,
// native order), N, S, V, the files for "outputs" and "units", and the
// model's element type (float64 or float32). The results are written as
// doubles whatever the model's type. Each model is run a second time with
// no case, which must give results of no rows. Prints "ok" or "error: ..." a line per
// job; ends with 1 when a job could not even start.
'use strict';
const fs = require('fs');
const path = require('path');
const ort = require(path.join(process.argv[2], 'node_modules', process.argv[3]));

function doubles(file) {
  const bytes = fs.readFileSync(file);
  return new Float64Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
}

function write(file, tensor) {
  fs.writeFileSync(file, Buffer.from(Float64Array.from(tensor.data).buffer));
}

async function main() {
  const web = process.argv[3] === 'onnxruntime-web';
  if (web) {
    ort.env.wasm.numThreads = 1;
    ort.env.wasm.proxy = false;
  }
  const jobs = fs.readFileSync(process.argv[4], 'utf8').split('\n').filter((l) => l.length > 0);
  const options = web ? {executionProviders: ['wasm']}
                      : {intraOpNumThreads: 1, interOpNumThreads: 1, executionMode: 'sequential'};
  for (const job of jobs) {
    const [model, input, n, s, v, outputs, units, type] = job.split('\t');
    try {
      const session = await ort.InferenceSession.create(web ? fs.readFileSync(model) : model, options);
      const values = doubles(input);
      const data = type === 'float32' ? Float32Array.from(values) : values;
      const feed = new ort.Tensor(type, data, [Number(n), Number(s), Number(v)]);
      const result = await session.run({inputs: feed});
      write(outputs, result.outputs);
      write(units, result.units);
      // An empty batch gives empty results of the same widths.
      const empty = new ort.Tensor(type, type === 'float32' ? new Float32Array(0) : new Float64Array(0),
                                   [0, Number(s), Number(v)]);
      const none = await session.run({inputs: empty});
      const dims = (t) => '[' + t.dims.join(', ') + ']';
      const wanted = (t, wide) => t.dims.length === 2 && t.dims[0] === 0 && t.dims[1] === wide;
      if (!wanted(none.outputs, result.outputs.dims[1]) || !wanted(none.units, result.units.dims[1])) {
        console.log('error: an empty batch gave ' + dims(none.outputs) + ' and ' + dims(none.units));
        continue;
      }
      console.log('ok');
    } catch (e) {
      console.log('error: ' + String(e.message || e).split('\n')[0]);
    }
  }
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
