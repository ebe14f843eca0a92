#include <benchmark/benchmark.h>

#include "Comparison.h"

namespace {

using tenvara::ComparisonInputs;

void Compare(benchmark::State& state, ComparisonInputs inputs) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(tenvara::ComputeComparison(inputs));
    }
    state.SetItemsProcessed(state.iterations());
}

void DefaultScenario(benchmark::State& state) { Compare(state, tenvara::DefaultInputs()); }

// Selling at the end of a 30-year loan: three times the yearly loops of the default.
void ThirtyYears(benchmark::State& state) {
    ComparisonInputs inputs = tenvara::DefaultInputs();
    inputs.YearsUntilSell = 30;
    Compare(state, inputs);
}

BENCHMARK(DefaultScenario);
BENCHMARK(ThirtyYears);

}  // namespace

BENCHMARK_MAIN();
