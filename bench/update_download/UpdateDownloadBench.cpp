// Throughput and peak memory of downloading a large update from a loopback server: curl on the
// same file as the yardstick, then the program's download, then the check of the downloaded
// file against its signed manifest. Each runs in a process of its own so that its peak memory is
// its own.
//
//   tenvara_bench_update_download [bytes]      (default 1 GiB)
//
// The modes "serve", "fetch" and "verify" are the children this program starts.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/update_download/BenchDownload.h"
#include "platform/CodeSignature.h"
#include "platform/PrivateCopy.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSigning.h"
#include "update/UpdateManifest.h"

// Passed to posix_spawnp, so each child inherits the environment, including the QT_QPA_PLATFORM
// that Run sets.
extern char** environ;

namespace {

using tenvara::test::LoopbackHttpServer;

constexpr qint64 kOneGiB = qint64(1) << 30;
// The one path the server answers; the download address ends with it.
const char* const kUpdatePath = "/update.bin";

// Bytes to mebibytes: kOneGiB gives 1024.
double MiB(qint64 bytes) { return static_cast<double>(bytes) / (1 << 20); }

// ---- the children ------------------------------------------------------------------------

int Serve(int argc, char** argv, qint64 size) {
    QCoreApplication app(argc, argv);
    LoopbackHttpServer server;
    if (!server.start()) return 1;
    tenvara::test::HttpAnswer answer;
    // The body is generated, size bytes long. The parent checks each downloaded file against
    // LoopbackHttpServer::GeneratedByte.
    answer.mode = tenvara::test::HttpAnswer::Mode::Generated;
    answer.generatedSize = size;
    server.serve(kUpdatePath, answer);
    std::printf("PORT %u\n", server.port());
    // Standard output is a pipe and so is buffered. Without the flush, the parent would wait in
    // ReadLine for the port.
    std::fflush(stdout);
    return app.exec();
}

int Fetch(int argc, char** argv, const QString& address, const QString& file) {
    // A QApplication, not a QCoreApplication, because the download shows a progress dialog.
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const tenvara::bench::DownloadOutcome outcome = tenvara::bench::DownloadToFile(address, file);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // The parent parses only the first two fields. On failure, the error text stands in the third.
    std::printf("%lld %.3f %s\n", static_cast<long long>(outcome.bytes), seconds,
                outcome.ok ? "ok" : qPrintable(outcome.error));
    return outcome.ok ? 0 : 1;
}

// Signs the file's manifest, then checks it as the update procedure does: the signature, the
// manifest, and the private copy taken through one descriptor with its digest.
int Verify(const QString& file) {
    using tenvara::test::TestSigning;
    // A fresh root and signer each run. The check below needs the same root certificate and the
    // signer name "Bench Signer".
    const auto root = TestSigning::makeRoot("Bench Root");
    const auto signer = TestSigning::makeSigner(root, "Bench Signer");
    QElapsedTimer timer;
    timer.start();
    if (!TestSigning::signUpdate(file, signer, "1.5.01")) return 1;
    const double signSeconds = timer.nsecsElapsed() / 1e9;
    QFile signatureFile(tenvara::CodeSignature::SignatureFileName(file));
    if (!signatureFile.open(QIODevice::ReadOnly)) return 1;
    const QByteArray signature = signatureFile.readAll();
    // Restarted here, so the check's time excludes the signing and the reading of the signature
    // file.
    timer.restart();
    const tenvara::CodeSignatureCheck check =
        tenvara::CodeSignature(root.certificatePem(), "Bench Signer").check(signature);
    const std::optional<tenvara::UpdateManifest> manifest =
        tenvara::ParseUpdateManifest(check.content);
    bool valid = check.valid && manifest;
    if (valid) {
        // The copy must match the manifest in both size and SHA-256 digest.
        tenvara::PrivateCopy copy(file, manifest->size, QDir::tempPath());
        valid =
            copy.isValid() && copy.size() == manifest->size && copy.sha256() == manifest->sha256;
        copy.discard();
    }
    std::printf("%.3f %.3f %s\n", signSeconds, timer.nsecsElapsed() / 1e9,
                valid ? "valid" : "invalid");
    return valid ? 0 : 1;
}

// ---- the parent --------------------------------------------------------------------------

struct Child {
    // Stays -1 when the pipe or the spawn failed.
    pid_t pid = -1;
    int out = -1;  // the child's standard output
};

// Starts args[0], looked up on PATH, with its standard output on the write end of a pipe. The
// child closes both original pipe ends after the dup.
Child Spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    // posix_spawnp takes non-const pointers; the strings in args outlive the call.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Child child;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so reading sees end of file once the child's copy closes.
    close(fds[1]);
    child.out = fds[0];
    return child;
}

// Reads a byte at a time up to a newline or end of file, without the newline. A silent child gives
// an empty line.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

struct Finished {
    bool ok = false;
    std::string output;
    // From ru_maxrss, which Linux reports in kilobytes.
    long peakKiB = 0;
    double wallSeconds = 0;
};

// Reads only the child's first line, then waits for it. The wall time includes process start-up.
// The outcome counts as ok only for a normal exit with status 0.
Finished RunToEnd(const std::vector<std::string>& args) {
    Finished result;
    const auto start = std::chrono::steady_clock::now();
    const Child child = Spawn(args);
    if (child.pid < 0) return result;
    result.output = ReadLine(child.out);
    close(child.out);
    int status = 0;
    rusage usage{};
    // wait4 reports this child's own resource usage, so each peak belongs to one stage.
    wait4(child.pid, &status, 0, &usage);
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKiB = usage.ru_maxrss;
    return result;
}

// The file holds exactly the generated body (checked at a spread of offsets).
bool HoldsGeneratedBody(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size) return false;
    // The step size/97+1 takes about 97 samples. For 1 GiB it is 11069504. The last byte is
    // checked below.
    for (qint64 offset = 0; offset < size; offset += size / 97 + 1) {
        char c;
        if (!file.seek(offset) || !file.getChar(&c) ||
            c != LoopbackHttpServer::GeneratedByte(offset))
            return false;
    }
    char last;
    return file.seek(size - 1) && file.getChar(&last) &&
           last == LoopbackHttpServer::GeneratedByte(size - 1);
}

// Reports a rate of 0 rather than dividing by zero seconds.
void Report(const char* what, qint64 bytes, double seconds, long peakKiB, bool ok) {
    std::printf("%-28s %8.1f MiB in %7.3f s = %8.1f MiB/s   peak RSS %7.1f MiB   %s\n", what,
                MiB(bytes), seconds, seconds > 0 ? MiB(bytes) / seconds : 0.0, peakKiB / 1024.0,
                ok ? "ok" : "FAILED");
}

int Run(qint64 size) {
    char self[4096];
    // readlink adds no terminator, so one byte is kept free for it. The path lets this program
    // start itself in the child modes.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = '\0';
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    // A platform that is already set is kept. Offscreen lets the fetch child show its dialog
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const Child server = Spawn({self, "serve", std::to_string(size)});
    // The port follows the five characters of "PORT ".
    const std::string port = ReadLine(server.out).substr(5);
    close(server.out);
    if (server.pid < 0 || port.empty()) return 1;
    const std::string address = "http://127.0.0.1:" + port + kUpdatePath;
    std::printf("loopback download of %lld bytes from %s\n", static_cast<long long>(size),
                address.c_str());

    int failures = 0;
    const std::string curlFile = dir.filePath("curl.bin").toStdString();
    // -o sends the body to the file, so the -w line of size and total time is curl's only output.
    // --noproxy "*" keeps the loopback address off any proxy.
    const Finished curl = RunToEnd({"curl", "-s", "-S", "--noproxy", "*", "-o", curlFile, "-w",
                                    "%{size_download} %{time_total}\\n", address});
    // An empty line means curl is missing or failed early. That is reported but not counted as a
    // failure.
    if (curl.output.empty()) {
        std::printf("curl: not available (%s)\n", curl.ok ? "no output" : "did not run");
    } else {
        long long bytes = 0;
        double seconds = 0;
        std::sscanf(curl.output.c_str(), "%lld %lf", &bytes, &seconds);
        const bool ok = curl.ok && HoldsGeneratedBody(QString::fromStdString(curlFile), size);
        Report("curl", bytes, seconds, curl.peakKiB, ok);
        failures += !ok;
    }
    // Removed before the program's own download writes its copy.
    QFile::remove(QString::fromStdString(curlFile));

    const std::string clientFile = dir.filePath("update.bin").toStdString();
    // The child measures its seconds itself, so they exclude process start-up.
    const Finished client = RunToEnd({self, "fetch", address, clientFile});
    {
        long long bytes = 0;
        double seconds = 0;
        std::sscanf(client.output.c_str(), "%lld %lf", &bytes, &seconds);
        const bool ok = client.ok && HoldsGeneratedBody(QString::fromStdString(clientFile), size);
        Report("TWebFileInfo::DownloadFile", bytes, seconds, client.peakKiB, ok);
        failures += !ok;
    }

    // Runs on the fetched file whatever the fetch's outcome.
    const Finished verify = RunToEnd({self, "verify", clientFile});
    {
        double signSeconds = 0, checkSeconds = 0;
        std::sscanf(verify.output.c_str(), "%lf %lf", &signSeconds, &checkSeconds);
        // The rate is taken from the requested size, not from a count the child prints.
        std::printf(
            "signed manifest of the file: signed in %.3f s, checked and copied in %.3f s = "
            "%.1f MiB/s, peak RSS %.1f MiB (signing and checking)   %s\n",
            signSeconds, checkSeconds, checkSeconds > 0 ? MiB(size) / checkSeconds : 0.0,
            verify.peakKiB / 1024.0, verify.ok ? "ok" : "FAILED");
        failures += !verify.ok;
    }

    std::fflush(stdout);
    // The server ends last; it is stopped and then reaped.
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    // A missing curl does not make the run fail.
    return failures == 0 ? 0 : 1;
}

}  // namespace

// The child modes are chosen by name and exact argument count. Any other first argument is read as
// a byte count, and a non-number gives 0 and the usage message.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve" && argc == 3) return Serve(argc, argv, std::atoll(argv[2]));
    if (mode == "fetch" && argc == 4)
        return Fetch(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (mode == "verify" && argc == 3) return Verify(QString::fromLocal8Bit(argv[2]));
    const qint64 size = argc > 1 ? std::atoll(argv[1]) : kOneGiB;
    if (size <= 0) {
        std::fprintf(stderr, "usage: %s [bytes]\n", argv[0]);
        return 2;
    }
    return Run(size);
}
