// SoftNumber arithmetic, comparison and conversion from BigInteger, and BigInteger multiply and divide
// on 60-digit values. Every heap allocation in the timed loop is counted through malloc (operator new
// and GMP's limbs end there too) and shown as allocs_per_op; a SoftNumber benchmark that allocates
// fails with an error.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "engine/Random.h"
#include "game/shell/BigInteger.h"
#include "game/shell/SoftNumber.h"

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

std::array<SoftNumber, kValues> SoftValues() {
    engine::Random::InitState(7);
    std::array<SoftNumber, kValues> values;
    for (auto& v : values) v = SoftNumber(engine::Random::Range(1.0f, 9.99f), engine::Random::Range(0, 300));
    return values;
}

// A random value of exactly `digits` decimal digits.
BigInteger DigitsValue(int digits) {
    std::string text(1, static_cast<char>('1' + engine::Random::Range(0, 9)));
    for (int i = 1; i < digits; ++i) text += static_cast<char>('0' + engine::Random::Range(0, 10));
    return *BigInteger::Parse(text);
}

// Runs the loop body and reports the heap allocations it made per operation.
template <class Body> void Counted(benchmark::State& state, bool mustNotAllocate, Body body) {
    body(); // warm up: first-use caches are not a per-operation cost
    const long long before = allocations.load();
    for (auto _ : state) body();
    const double perOp = static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_op"] = perOp;
    if (mustNotAllocate && perOp > 0) state.SkipWithError("a SoftNumber operation allocated");
}

void SoftNumberAdd(benchmark::State& state) {
    const auto values = SoftValues();
    std::size_t i = 0;
    Counted(state, true, [&] {
        SoftNumber sum = values[i % kValues] + values[(i + 1) % kValues];
        benchmark::DoNotOptimize(sum);
        ++i;
    });
}
BENCHMARK(SoftNumberAdd);

void SoftNumberMultiply(benchmark::State& state) {
    const auto values = SoftValues();
    std::size_t i = 0;
    Counted(state, true, [&] {
        SoftNumber product = values[i % kValues] * values[(i + 1) % kValues];
        benchmark::DoNotOptimize(product);
        ++i;
    });
}
BENCHMARK(SoftNumberMultiply);

void SoftNumberCompare(benchmark::State& state) {
    const auto values = SoftValues();
    std::size_t i = 0;
    Counted(state, true, [&] {
        int order = values[i % kValues].CompareTo(values[(i + 1) % kValues]);
        benchmark::DoNotOptimize(order);
        ++i;
    });
}
BENCHMARK(SoftNumberCompare);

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

BENCHMARK_MAIN();
