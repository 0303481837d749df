// break_infinity.js under node on the operands of bench/numbers.cpp (significands in [1, 9.99],
// exponents 0 to 300, or all 100 for the comparison of one exponent), each operation on neighbouring
// values round 256 of them: nanoseconds per operation, the median of three runs of 5 million each.
// Prints "add=...,subtract=...,multiply=...,divide=...,compare=...,compare_same=..." for
// HALBERD_LIBRARY_NS. Argument: the folder the library was installed into (npm --prefix).
import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(path.join(process.argv[2] ?? ".", "node_modules", "x.js"));
const Decimal = require("break_infinity.js");
const lib = Decimal.default ?? Decimal;

const kValues = 256;
const kOps = 5_000_000;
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
  for (let r = 0; r < 3; ++r) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < kOps; ++i) {
      const result = op(vs[i & (kValues - 1)], vs[(i + 1) & (kValues - 1)]);
      if (result === 42) sink++;
    }
    runs.push(Number(process.hrtime.bigint() - start) / kOps);
  }
  if (sink < 0) console.log(sink);
  runs.sort((a, b) => a - b);
  return runs[1];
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
console.log(Object.entries(figures).map(([k, v]) => `${k}=${v.toFixed(2)}`).join(","));
