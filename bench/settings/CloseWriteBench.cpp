// The close's settings write: eleven keys, each replacing the file through a temporary file that
// is flushed to disk and renamed over it. Beside it, the parts of one key's replace on their own
// (the flush to disk, with fdatasync and with fsync, and the rename), to show where the time
// goes. Wall-clock time: the cost is waiting for the disk, not the processor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "settings/SavedValues.h"

namespace {

void SaveAtClose(benchmark::State& state) {
    QTemporaryDir folder;
    const tenvara::SavedValues values = tenvara::DefaultSavedValues();
    for (auto _ : state) tenvara::SaveValuesAtExit(folder.path(), values, QStringLiteral("25"));
    state.counters["keys"] = 11;
}

// One small file written and flushed to disk, as each key's replace does once.
void FlushSmallFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QByteArray path = QDir(folder.path()).filePath("f").toLocal8Bit();
    const QByteArray text(300, 'x');
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::write(fd, text.constData(), text.size()) != text.size()) state.SkipWithError("write");
        if (state.range(0) == 1)
            ::fdatasync(fd);
        else
            ::fsync(fd);
        ::close(fd);
    }
    state.SetLabel(state.range(0) == 1 ? "fdatasync" : "fsync");
}

// The rename of a new file over the old one.
void RenameOver(benchmark::State& state) {
    QTemporaryDir folder;
    const QByteArray from = QDir(folder.path()).filePath("new").toLocal8Bit();
    const QByteArray to = QDir(folder.path()).filePath("FreeTNV.ini").toLocal8Bit();
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(QString::fromLocal8Bit(from));
        if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("create");
        file.write("x");
        file.close();
        state.ResumeTiming();
        if (std::rename(from.constData(), to.constData()) != 0) state.SkipWithError("rename");
    }
}

BENCHMARK(SaveAtClose)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FlushSmallFile)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(RenameOver)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
