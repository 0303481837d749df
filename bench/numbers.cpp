// SoftNumber arithmetic, comparison and conversion from BigInteger, and BigInteger multiply and divide
// on 60-digit values. Every heap allocation in the timed loop is counted through malloc (operator new
// and GMP's limbs end there too) and shown as allocs_per_op; a SoftNumber benchmark that allocates
// fails with an error.
// Each SoftNumber operation runs twice: "fast" is the game's, "before" the arithmetic as first written
// (tests/support/SoftNumberReference.h), on the same operands. The fast ones also show x_library: how
// many times faster than break_infinity.js 2.2.0, the usual large-number library of idle games, whose
// nanoseconds per operation under node are given by HALBERD_LIBRARY_NS ("add=27,compare=11,...", as
// bench/peer/break_infinity.mjs prints them; scripts/bench numbers measures them in the same run);
// without it the figures measured on the day the aim was set (node 20, 5 million operations each).
// x_library_best compares the fastest batches of both sides ("add_best=..." in HALBERD_LIBRARY_NS),
// which the waits of a loaded machine do not reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/Random.h"
#include "game/shell/BigInteger.h"
#include "game/shell/SoftNumber.h"
#include "support/SoftNumberReference.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

namespace {
std::atomic<long long> allocations{0};
} // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

namespace {

using game::BigInteger;
using game::SoftNumber;

constexpr std::size_t kValues = 256;

// Operands as the battle sees them: significands in [1, 9.99], exponents up to 300. With `exponent`
// set, all share it (neighbouring magnitudes: the comparison must consult the logarithms).
std::array<SoftNumber, kValues> SoftValues(int exponent = -1) {
    engine::Random::InitState(7);
    std::array<SoftNumber, kValues> values;
    for (auto& v : values) {
        if (exponent >= 0) v = SoftNumber(engine::Random::Range(1.0f, 9.99f), exponent);
        else v = SoftNumber(engine::Random::Range(1.0f, 9.99f), engine::Random::Range(0, 300));
    }
    return values;
}

// A random value of exactly `digits` decimal digits.
BigInteger DigitsValue(int digits) {
    std::string text(1, static_cast<char>('1' + engine::Random::Range(0, 9)));
    for (int i = 1; i < digits; ++i) text += static_cast<char>('0' + engine::Random::Range(0, 10));
    return *BigInteger::Parse(text);
}

// Nanoseconds per operation: over the whole timed loop, and in the fastest of its batches of kBatch
// operations. On a loaded machine the program is taken off its core now and then, and the whole loop's
// figure holds those waits; a batch takes some tens of microseconds, so most batches run through and
// the fastest shows the operation's own cost.
struct Timing {
    double whole = 0;
    double best = 0;
};
constexpr benchmark::IterationCount kBatch = 10000;

// Runs the loop body in batches and reports the heap allocations it made per operation.
template <class Body> Timing Counted(benchmark::State& state, bool mustNotAllocate, Body body) {
    using Clock = std::chrono::steady_clock;
    body(); // warm up: first-use caches are not a per-operation cost
    const long long before = allocations.load();
    std::chrono::duration<double, std::nano> fastest = std::chrono::hours(1);
    const auto start = Clock::now();
    while (state.KeepRunningBatch(kBatch)) {
        const auto batchStart = Clock::now();
        for (benchmark::IterationCount k = 0; k < kBatch; ++k) body();
        fastest = std::min<std::chrono::duration<double, std::nano>>(fastest, Clock::now() - batchStart);
    }
    const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
    const double iterations = static_cast<double>(state.iterations());
    const double perOp = static_cast<double>(allocations.load() - before) / iterations;
    state.counters["allocs_per_op"] = perOp;
    if (mustNotAllocate && perOp > 0) state.SkipWithError("a SoftNumber operation allocated");
    return {spent.count() / iterations, fastest.count() / static_cast<double>(kBatch)};
}

// break_infinity.js nanoseconds per operation: "add" and the like over whole runs, "add_best" and the
// like in the fastest batch (none by default).
double LibraryNanoseconds(const std::string& operation) {
    static const std::map<std::string, double> figures = [] {
        std::map<std::string, double> f{{"add", 27},     {"subtract", 27}, {"multiply", 71},
                                        {"divide", 126}, {"compare", 11},  {"compare_same", 11.8}};
        if (const char* given = std::getenv("HALBERD_LIBRARY_NS")) {
            std::stringstream list(given);
            std::string item;
            while (std::getline(list, item, ',')) {
                const auto eq = item.find('=');
                if (eq == std::string::npos) continue;
                try {
                    f[item.substr(0, eq)] = std::stod(item.substr(eq + 1));
                } catch (const std::exception&) {
                    // a malformed figure keeps the default
                }
            }
        }
        return f;
    }();
    const auto it = figures.find(operation);
    return it == figures.end() ? 0 : it->second;
}

struct Fast {
    using Value = SoftNumber;
    static Value From(const SoftNumber& v) { return v; }
    static Value Add(const Value& a, const Value& b) { return a + b; }
    static Value Subtract(const Value& a, const Value& b) { return a - b; }
    static Value Multiply(const Value& a, const Value& b) { return a * b; }
    static Value Divide(const Value& a, const Value& b) { return a / b; }
    static int Compare(const Value& a, const Value& b) { return a.CompareTo(b); }
};

struct Before {
    using Value = reference::Soft;
    static Value From(const SoftNumber& v) { return {v.significand(), v.exponent()}; }
    static Value Add(const Value& a, const Value& b) { return reference::Add(a, b); }
    static Value Subtract(const Value& a, const Value& b) { return reference::Subtract(a, b); }
    static Value Multiply(const Value& a, const Value& b) { return reference::Multiply(a, b); }
    static Value Divide(const Value& a, const Value& b) { return reference::Divide(a, b); }
    static int Compare(const Value& a, const Value& b) { return reference::Compare(a, b); }
};

// One operation on neighbouring operands, round the 256 values; `operation` names the library's figure.
template <class Form, class Op>
void SoftOperation(benchmark::State& state, const char* operation, int exponent, Op op) {
    const auto soft = SoftValues(exponent);
    std::array<typename Form::Value, kValues> values;
    for (std::size_t k = 0; k < kValues; ++k) values[k] = Form::From(soft[k]);
    std::size_t i = 0;
    const Timing timing = Counted(state, true, [&] {
        auto result = op(values[i % kValues], values[(i + 1) % kValues]);
        benchmark::DoNotOptimize(result);
        ++i;
    });
    state.counters["ns_best"] = timing.best;
    if (!std::is_same_v<Form, Fast>) return;
    if (timing.whole > 0) state.counters["x_library"] = LibraryNanoseconds(operation) / timing.whole;
    const double libraryBest = LibraryNanoseconds(std::string(operation) + "_best");
    if (timing.best > 0 && libraryBest > 0) state.counters["x_library_best"] = libraryBest / timing.best;
}

template <class Form> void SoftNumberAdd(benchmark::State& state) {
    SoftOperation<Form>(state, "add", -1, [](const auto& a, const auto& b) { return Form::Add(a, b); });
}
template <class Form> void SoftNumberSubtract(benchmark::State& state) {
    SoftOperation<Form>(state, "subtract", -1, [](const auto& a, const auto& b) { return Form::Subtract(a, b); });
}
template <class Form> void SoftNumberMultiply(benchmark::State& state) {
    SoftOperation<Form>(state, "multiply", -1, [](const auto& a, const auto& b) { return Form::Multiply(a, b); });
}
template <class Form> void SoftNumberDivide(benchmark::State& state) {
    SoftOperation<Form>(state, "divide", -1, [](const auto& a, const auto& b) { return Form::Divide(a, b); });
}
template <class Form> void SoftNumberCompare(benchmark::State& state) {
    SoftOperation<Form>(state, "compare", -1, [](const auto& a, const auto& b) { return Form::Compare(a, b); });
}
// Every pair shares its exponent: the slow road of the comparison.
template <class Form> void SoftNumberCompareSameExponent(benchmark::State& state) {
    SoftOperation<Form>(state, "compare_same", 100,
                        [](const auto& a, const auto& b) { return Form::Compare(a, b); });
}
BENCHMARK_TEMPLATE(SoftNumberAdd, Fast)->Name("SoftNumberAdd/fast");
BENCHMARK_TEMPLATE(SoftNumberAdd, Before)->Name("SoftNumberAdd/before");
BENCHMARK_TEMPLATE(SoftNumberSubtract, Fast)->Name("SoftNumberSubtract/fast");
BENCHMARK_TEMPLATE(SoftNumberSubtract, Before)->Name("SoftNumberSubtract/before");
BENCHMARK_TEMPLATE(SoftNumberMultiply, Fast)->Name("SoftNumberMultiply/fast");
BENCHMARK_TEMPLATE(SoftNumberMultiply, Before)->Name("SoftNumberMultiply/before");
BENCHMARK_TEMPLATE(SoftNumberDivide, Fast)->Name("SoftNumberDivide/fast");
BENCHMARK_TEMPLATE(SoftNumberDivide, Before)->Name("SoftNumberDivide/before");
BENCHMARK_TEMPLATE(SoftNumberCompare, Fast)->Name("SoftNumberCompare/fast");
BENCHMARK_TEMPLATE(SoftNumberCompare, Before)->Name("SoftNumberCompare/before");
BENCHMARK_TEMPLATE(SoftNumberCompareSameExponent, Fast)->Name("SoftNumberCompareSameExponent/fast");
BENCHMARK_TEMPLATE(SoftNumberCompareSameExponent, Before)->Name("SoftNumberCompareSameExponent/before");

// Arg: digits of the converted value (18 stays within 64 bits, 60 does not).
void SoftNumberFromBigInteger(benchmark::State& state) {
    engine::Random::InitState(11);
    std::array<BigInteger, 16> values;
    for (auto& v : values) v = DigitsValue(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    Counted(state, true, [&] {
        SoftNumber n = SoftNumber::FromBigInteger(values[i % values.size()]);
        benchmark::DoNotOptimize(n);
        ++i;
    });
}
BENCHMARK(SoftNumberFromBigInteger)->Arg(18)->Arg(60);

void BigIntegerMultiply60(benchmark::State& state) {
    engine::Random::InitState(13);
    const BigInteger a = DigitsValue(60);
    const BigInteger b = DigitsValue(60);
    Counted(state, false, [&] {
        BigInteger product = a * b;
        benchmark::DoNotOptimize(product);
    });
}
BENCHMARK(BigIntegerMultiply60);

// 60 digits divided by 30 digits, and by another 60-digit value.
void BigIntegerDivide60(benchmark::State& state) {
    engine::Random::InitState(17);
    const BigInteger a = DigitsValue(60);
    const BigInteger b = DigitsValue(static_cast<int>(state.range(0)));
    Counted(state, false, [&] {
        BigInteger quotient = a / b;
        benchmark::DoNotOptimize(quotient);
    });
}
BENCHMARK(BigIntegerDivide60)->Arg(30)->Arg(60);

} // namespace

int main(int argc, char** argv) {
    benchmark::AddCustomContext("x_library",
                                "times faster than break_infinity.js 2.2.0 on the same operation; the aim is 5 or more");
    benchmark::AddCustomContext("x_library_best",
                                "the same, fastest batch of 10,000 operations against fastest batch (ns_best)");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
