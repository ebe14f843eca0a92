#include <benchmark/benchmark.h>
#include <time.h>

#include <cstring>
#include <vector>

#include "bench/calc/PlainComparison.h"
#include "calc/Comparison.h"

namespace {

using tenvara::ComparisonInputs;
using tenvara::ComparisonResults;
using tenvara::bench::PlainComparison;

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

// Typical scenarios, the same mix as the typical rows of scenarios.sh: rents 500 to 2000,
// terms of 15 and 30 years, selling after 1 to 30 years, rates 3 to 12 %.
const std::vector<ComparisonInputs>& TypicalScenarios() {
    static const std::vector<ComparisonInputs> scenarios = [] {
        std::vector<ComparisonInputs> list(4096);
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            ComparisonInputs& in = list[i];
            in.CurrentRent = 500 + i % 1500;
            in.AnnualRentIncrease = (i % 50) / 10.0;
            in.PurchasePrice = 100000 + (i % 400) * 1000;
            in.DownPaymentPercentage = 5 + i % 20;
            in.TermInYears = (i % 2) ? 30 : 15;
            in.InterestRate = 3 + (i % 900) / 100.0;
            in.YearsUntilSell = 1 + i % 30;
            in.HomeAppreciationPercentage = (i % 40) / 10.0;
            in.PropertyTaxRate = 0.5 + (i % 20) / 10.0;
            in.IncomeTaxRate = 10 + i % 30;
        }
        return list;
    }();
    return scenarios;
}

bool SameBits(const ComparisonResults& a, const ComparisonResults& b) {
    const double ComparisonResults::*fields[] = {
        &ComparisonResults::AmountBorrowed,
        &ComparisonResults::MonthlyPayment,
        &ComparisonResults::TotalExpendituresBUYING,
        &ComparisonResults::AppreciatedValue,
        &ComparisonResults::RemainingBalance,
        &ComparisonResults::TotalEquity,
        &ComparisonResults::TaxSavings,
        &ComparisonResults::AveragePaymentBuy,
        &ComparisonResults::TotalPaidBuy,
        &ComparisonResults::AveragePaymentRent,
        &ComparisonResults::TotalPaidRent,
        &ComparisonResults::TotalSavings,
    };
    for (const auto field : fields) {
        if (std::memcmp(&(a.*field), &(b.*field), sizeof(double)) != 0) return false;
    }
    return a.ComparisonYears == b.ComparisonYears && a.Verdict == b.Verdict;
}

// The yardstick is only fair if it computes the same doubles.
bool PlainAgrees(benchmark::State& state) {
    for (const ComparisonInputs& in : TypicalScenarios()) {
        if (!SameBits(tenvara::ComputeComparison(in), PlainComparison(in))) {
            state.SkipWithError("the plain formulas give other doubles than the engine");
            return false;
        }
    }
    return true;
}

template <ComparisonResults (*Comparison)(const ComparisonInputs&)>
void EachTypical() {
    for (const ComparisonInputs& in : TypicalScenarios()) {
        benchmark::DoNotOptimize(Comparison(in));
    }
}

template <ComparisonResults (*Comparison)(const ComparisonInputs&)>
void Typical(benchmark::State& state) {
    if (!PlainAgrees(state)) return;
    for (auto _ : state) EachTypical<Comparison>();
    state.SetItemsProcessed(state.iterations() * TypicalScenarios().size());
}

// CPU time of this thread: the machine is shared, and time spent waiting for a core is
// nobody's.
double ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The engine and the plain formulas in turn within each iteration, so that the load of the
// machine weighs on both alike; reports the CPU time of each per comparison and their ratio.
void EngineOverPlain(benchmark::State& state) {
    if (!PlainAgrees(state)) return;
    double engine = 0;
    double plain = 0;
    for (auto _ : state) {
        const double start = ThreadNanoseconds();
        EachTypical<tenvara::ComputeComparison>();
        const double middle = ThreadNanoseconds();
        EachTypical<PlainComparison>();
        const double end = ThreadNanoseconds();
        engine += middle - start;
        plain += end - middle;
    }
    const double comparisons = static_cast<double>(state.iterations() * TypicalScenarios().size());
    state.counters["engine_ns"] = engine / comparisons;
    state.counters["plain_ns"] = plain / comparisons;
    state.counters["ratio"] = engine / plain;
}

BENCHMARK(DefaultScenario);
BENCHMARK(ThirtyYears);
BENCHMARK(Typical<tenvara::ComputeComparison>)->Name("TypicalEngine");
BENCHMARK(Typical<PlainComparison>)->Name("TypicalPlain");
BENCHMARK(EngineOverPlain);

}  // namespace

BENCHMARK_MAIN();
