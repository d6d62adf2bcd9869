// Runs ONNX models in ONNX Runtime for the export's tests, all in one
// process: argv[2] is the folder holding node_modules/onnxruntime-node,
// argv[3] a list of jobs, one a line: model, input file (doubles, native
// order), N, S, V, and the files for "outputs" and "units". Prints "ok" or
// "error: ..." a line per job; ends with 1 when a job could not even start.
'use strict';
const fs = require('fs');
const path = require('path');
const ort = require(path.join(process.argv[2], 'node_modules', 'onnxruntime-node'));

function doubles(file) {
  const bytes = fs.readFileSync(file);
  return new Float64Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
}

async function main() {
  const jobs = fs.readFileSync(process.argv[3], 'utf8').split('\n').filter((l) => l.length > 0);
  const options = {intraOpNumThreads: 1, interOpNumThreads: 1, executionMode: 'sequential'};
  for (const job of jobs) {
    const [model, input, n, s, v, outputs, units] = job.split('\t');
    try {
      const session = await ort.InferenceSession.create(model, options);
      const feed = new ort.Tensor('float64', doubles(input), [Number(n), Number(s), Number(v)]);
      const result = await session.run({inputs: feed});
      fs.writeFileSync(outputs, Buffer.from(result.outputs.data.buffer));
      fs.writeFileSync(units, Buffer.from(result.units.data.buffer));
      console.log('ok');
    } catch (e) {
      console.log('error: ' + String(e.message).split('\n')[0]);
    }
  }
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
