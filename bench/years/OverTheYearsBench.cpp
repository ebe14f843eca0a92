// The calculator page's recalculation (CalcTNV) with and without the "Over the years" page, and
// the year-by-year table on its own. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "calc/ByYear.h"
#include "platform/Application.h"
#include "tests/support/FindControl.h"
#include "tests/support/StartedWindow.h"
#include "ui/Main.h"
#include "ui/OverTheYearsPage.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace {

using tenvara::test::Find;
void YearTable(benchmark::State& state) {
    tenvara::ComparisonInputs inputs = tenvara::DefaultInputs();
    inputs.TermInYears = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(tenvara::ComputeByYear(inputs));
    }
}
BENCHMARK(YearTable)->Arg(30)->Arg(40)->Unit(benchmark::kMicrosecond);

enum class Page { Without, Hidden, Shown };

// One recalculation as typing causes it: the rent changes, so every result changes too. With
// `paint`, the window is painted afterwards, as the event loop would.
void Recalculate(benchmark::State& state, Page mode, bool paint) {
    QTemporaryDir folder;
    const std::unique_ptr<TfrmMain> window(tenvara::test::StartMainWindow(folder.path()));
    if (!window) {
        state.SkipWithError("no settings file");
        return;
    }
    TfrmMain& frm = *window;
    // The longest table the page usually shows.
    Find<TFnpNumericEdit>(frm, "edtTermYears")->setValue(40);
    auto* const notebook = Find<QTabWidget>(frm, "nbkMain");
    auto* const page = Find<OverTheYearsPage>(frm, "pageOverTheYears");
    if (mode == Page::Without) delete page;  // the window goes on without it
    notebook->setCurrentIndex(mode == Page::Shown ? notebook->indexOf(page) : 0);
    QApplication::processEvents();

    auto* const rentBox = Find<TNumEdit>(frm, "edtCurrentRent");
    double rent = 750;
    for (auto _ : state) {
        rent = rent == 750 ? 751 : 750;
        rentBox->setValue(rent);
        frm.CalcTNV(rentBox);
        if (paint) frm.repaint();
    }
    frm.hide();
}

BENCHMARK_CAPTURE(Recalculate, WithoutPage, Page::Without, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recalculate, PageHidden, Page::Hidden, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recalculate, PageShown, Page::Shown, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recalculate, WithoutPagePainted, Page::Without, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recalculate, PageShownPainted, Page::Shown, true)->Unit(benchmark::kMicrosecond);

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
