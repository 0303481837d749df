// break_infinity.js under node on the operands of bench/numbers.cpp (significands in [1, 9.99],
// exponents 0 to 300, or all 100 for the comparison of one exponent), each operation on neighbouring
// values round 256 of them: nanoseconds per operation, the median of three runs of 5 million each,
// and the fastest batch of 10,000 among them (as bench_numbers times its own batches).
// Prints "add=...,subtract=...,multiply=...,divide=...,compare=...,compare_same=...,add_best=...,..."
// for HALBERD_LIBRARY_NS. Argument: the folder the library was installed into (npm --prefix).
import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(path.join(process.argv[2] ?? ".", "node_modules", "x.js"));
const Decimal = require("break_infinity.js");
const lib = Decimal.default ?? Decimal;

const kValues = 256;
const kOps = 5_000_000;
const kBatch = 10_000;
let seed = 7;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}
function values(exponent) {
  const out = [];
  for (let i = 0; i < kValues; ++i) {
    const e = exponent >= 0 ? exponent : Math.floor(random() * 300);
    out.push(lib.fromMantissaExponent(1 + random() * 8.99, e));
  }
  return out;
}

function measure(vs, op) {
  let sink = 0;
  const runs = [];
  let best = Infinity;
  for (let r = 0; r < 3; ++r) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < kOps; ) {
      const batchStart = process.hrtime.bigint();
      for (const end = i + kBatch; i < end; ++i) {
        const result = op(vs[i & (kValues - 1)], vs[(i + 1) & (kValues - 1)]);
        if (result === 42) sink++;
      }
      best = Math.min(best, Number(process.hrtime.bigint() - batchStart) / kBatch);
    }
    runs.push(Number(process.hrtime.bigint() - start) / kOps);
  }
  if (sink < 0) console.log(sink);
  runs.sort((a, b) => a - b);
  return [runs[1], best];
}

const mixed = values(-1);
const same = values(100);
const figures = {
  add: measure(mixed, (a, b) => a.add(b)),
  subtract: measure(mixed, (a, b) => a.sub(b)),
  multiply: measure(mixed, (a, b) => a.mul(b)),
  divide: measure(mixed, (a, b) => a.div(b)),
  compare: measure(mixed, (a, b) => a.cmp(b)),
  compare_same: measure(same, (a, b) => a.cmp(b)),
};
const whole = Object.entries(figures).map(([k, [median]]) => `${k}=${median.toFixed(2)}`);
const best = Object.entries(figures).map(([k, [, fastest]]) => `${k}_best=${fastest.toFixed(2)}`);
console.log([...whole, ...best].join(","));
