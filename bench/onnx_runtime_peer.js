// ONNX Runtime's side of bench_onnx_export: argv[2] the folder holding
// node_modules/onnxruntime-node, argv[3] the model, argv[4] the cases
// (doubles, native order), argv[5] cases, argv[6] input variables, argv[7]
// the timed runs. One thread; the best run's seconds, after an untimed run
// that allocates and touches everything, printed as "run_seconds <value>".
'use strict';
const fs = require('fs');
const path = require('path');
const ort = require(path.join(process.argv[2], 'node_modules', 'onnxruntime-node'));

async function main() {
  const [model, input] = [process.argv[3], process.argv[4]];
  const [cases, variables, runs] = process.argv.slice(5, 8).map(Number);
  const bytes = fs.readFileSync(input);
  const data = new Float64Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
  const options = {intraOpNumThreads: 1, interOpNumThreads: 1, executionMode: 'sequential'};
  const session = await ort.InferenceSession.create(model, options);
  const feed = {inputs: new ort.Tensor('float64', data, [cases, 1, variables])};
  await session.run(feed);
  let best = Infinity;
  for (let r = 0; r < runs; ++r) {
    const start = process.hrtime.bigint();
    await session.run(feed);
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
  }
  console.log('run_seconds ' + best);
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
