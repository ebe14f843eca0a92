// Start-up of the main window up to its first showing (settings read, page filled, first
// comparison, shown and exposed), a bare Qt window of the same size shown the same way, one
// recalculation, and one with the "All costs" page shown (target: 2 ms). Runs on the platform
// QT_QPA_PLATFORM names (offscreen when none is set).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Application.h"
#include "ui/AllCostsPage.h"
#include "ui/Main.h"
#include "widgets/TFnpNumericEdit.h"

namespace {

QTemporaryDir* programFolder = nullptr;

QString folder() { return programFolder->path() + '/'; }

QString nextGuardName() {
    static int count = 0;
    return QString("TenvaraBench-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

void BM_MainWindowStartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto* window = new TfrmMain(folder(), nextGuardName());
        window->showCentred();
        if (!QTest::qWaitForWindowExposed(window)) state.SkipWithError("window not exposed");
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowStartUp)->Unit(benchmark::kMillisecond);

void BM_BareWindowStartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto* window = new QMainWindow;
        auto* client = new QWidget(window);
        client->setFixedSize(658, 384);
        window->setCentralWidget(client);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) state.SkipWithError("window not exposed");
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindowStartUp)->Unit(benchmark::kMillisecond);

void BM_CalcTNV(benchmark::State& state) {
    TfrmMain window(folder(), nextGuardName());
    for (auto _ : state) window.CalcTNV(&window);
}
BENCHMARK(BM_CalcTNV)->Unit(benchmark::kMicrosecond);

// A recalculation with a page shown, as a user sees it: the years until selling alternate, so
// that every figure changes each time; with `painted`, the event loop then paints what changed.
void Recalculate(benchmark::State& state, const char* pageName, bool painted) {
    TfrmMain window(folder(), nextGuardName());
    window.showCentred();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
    auto* costs = window.findChild<AllCostsPage*>("pageAllCosts");
    auto* page = window.findChild<QWidget*>(pageName);
    auto* notebook = window.findChild<QTabWidget*>("nbkMain");
    auto* years = window.findChild<tenvara::TFnpNumericEdit*>("edtYearsUntilSell");
    if (!costs || !page || !notebook || !years) {
        state.SkipWithError("a control of the window is missing");
        return;
    }
    costs->setCosts({3, 6, 1, 4});
    notebook->setCurrentWidget(page);
    QCoreApplication::processEvents();
    int run = 0;
    for (auto _ : state) {
        years->setValue(++run % 2 ? 12 : 10);
        window.CalcTNV(&window);
        if (painted) QCoreApplication::processEvents();
    }
}

// The "All costs" page shown with its four costs set (target: 2 ms), and the Rent or Buy? page
// shown beside it, the cost of painting the window's figures anyway.
void BM_CalcTNVAllCostsShown(benchmark::State& state) { Recalculate(state, "pageAllCosts", false); }
void BM_CalcTNVAllCostsShownPainted(benchmark::State& state) {
    Recalculate(state, "pageAllCosts", true);
}
void BM_CalcTNVRentOrBuyShownPainted(benchmark::State& state) {
    Recalculate(state, "pageRentOrBuy", true);
}
BENCHMARK(BM_CalcTNVAllCostsShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcTNVAllCostsShownPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcTNVRentOrBuyShownPainted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tenvara::Application::instance().setTitle("Tenvara");
    QTemporaryDir dir;
    programFolder = &dir;
    // A settings file from an earlier run: no first-run help.
    QFile ini(folder() + "FreeTNV.ini");
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write("[GeneralValues]\nRun=1\n");
    ini.close();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
