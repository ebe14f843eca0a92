// The "What if" page's refresh: the search and the sensitivity on their own, and the calculator
// page's recalculation with the page hidden and shown (and painted), on the default scenario and
// on one compared over 40 years. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "calc/WhatIf.h"
#include "platform/Application.h"
#include "tests/support/FindControl.h"
#include "tests/support/StartedWindow.h"
#include "ui/Main.h"
#include "ui/WhatIfPage.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace {

constexpr int kDefaultYears = 0;  // the calculator page's defaults: 10 years of a 30-year loan

// The default scenario, or one with a loan term and a stay of `years`.
tenvara::ComparisonInputs Inputs(int years) {
    tenvara::ComparisonInputs inputs = tenvara::DefaultInputs();
    if (years != kDefaultYears) inputs.TermInYears = inputs.YearsUntilSell = years;
    return inputs;
}

void Search(benchmark::State& state) {
    const tenvara::Scenario scenario{Inputs(static_cast<int>(state.range(0))), {3, 6, 1, 5}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tenvara::ComputeWhatIf(scenario));
        benchmark::DoNotOptimize(tenvara::ComputeSensitivity(scenario));
    }
}
BENCHMARK(Search)->Arg(kDefaultYears)->Arg(40)->Unit(benchmark::kMillisecond);

// One recalculation as typing causes it: the rent changes, so every figure of the page does.
// With `paint`, the window is painted afterwards, as the event loop would.
void Recalculate(benchmark::State& state, bool shown, bool paint) {
    QTemporaryDir folder;
    const std::unique_ptr<TfrmMain> window(tenvara::test::StartMainWindow(folder.path()));
    if (!window) {
        state.SkipWithError("no settings file");
        return;
    }
    TfrmMain& frm = *window;
    using tenvara::test::Find;
    auto* const rentBox = Find<tenvara::TNumEdit>(frm, "edtCurrentRent");
    auto* const notebook = Find<QTabWidget>(frm, "nbkMain");
    const tenvara::ComparisonInputs inputs = Inputs(static_cast<int>(state.range(0)));
    Find<tenvara::TFnpNumericEdit>(frm, "edtTermYears")->setValue(inputs.TermInYears);
    Find<tenvara::TFnpNumericEdit>(frm, "edtYearsUntilSell")->setValue(inputs.YearsUntilSell);
    auto* const page = Find<WhatIfPage>(frm, "pageWhatIf");
    notebook->setCurrentIndex(shown ? notebook->indexOf(page) : 0);
    QApplication::processEvents();

    double rent = 750;
    for (auto _ : state) {
        rent = rent == 750 ? 751 : 750;
        rentBox->setValue(rent);
        frm.CalcTNV(rentBox);
        if (paint) frm.repaint();
    }
    frm.hide();
}

BENCHMARK_CAPTURE(Recalculate, PageHidden, false, false)
    ->Arg(kDefaultYears)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recalculate, PageShown, true, false)
    ->Arg(kDefaultYears)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recalculate, PageShownPainted, true, true)
    ->Arg(kDefaultYears)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tenvara::Application::instance().setTitle("Tenvara");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
