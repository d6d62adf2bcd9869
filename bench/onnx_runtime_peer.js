// ONNX Runtime's side of bench_onnx_export: argv[2] the folder holding
// node_modules/onnxruntime-node, argv[3] the model, argv[4] the cases
// (doubles, native order), argv[5] cases, argv[6] input variables, argv[7]
// the timed runs. One thread. Prints the best of the timed runs, each
// after an untimed one that allocates and touches everything:
// "load_seconds" to create the session from the file, "one_case_seconds"
// to run the first case alone, "run_seconds" to run every case at once.
'use strict';
const fs = require('fs');
const path = require('path');
const ort = require(path.join(process.argv[2], 'node_modules', 'onnxruntime-node'));

function seconds(start) {
  return Number(process.hrtime.bigint() - start) / 1e9;
}

async function best(runs, what) {
  await what();
  let least = Infinity;
  for (let r = 0; r < runs; ++r) {
    const start = process.hrtime.bigint();
    await what();
    least = Math.min(least, seconds(start));
  }
  return least;
}

async function main() {
  const [model, input] = [process.argv[3], process.argv[4]];
  const [cases, variables, runs] = process.argv.slice(5, 8).map(Number);
  const bytes = fs.readFileSync(input);
  const data = new Float64Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
  const options = {intraOpNumThreads: 1, interOpNumThreads: 1, executionMode: 'sequential'};
  console.log('load_seconds ' + await best(runs, () => ort.InferenceSession.create(model, options)));
  const session = await ort.InferenceSession.create(model, options);
  const one = {inputs: new ort.Tensor('float64', data.slice(0, variables), [1, 1, variables])};
  // A single case is short: many runs, so that the best is not a lucky one.
  console.log('one_case_seconds ' + await best(runs * 100, () => session.run(one)));
  const all = {inputs: new ort.Tensor('float64', data, [cases, 1, variables])};
  console.log('run_seconds ' + await best(runs, () => session.run(all)));
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
