#include "BenchSupport.h"

#include "core/TextFile.h"
#include "css/StyleSheetChecker.h"

#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <string>

namespace corvanel::bench {

namespace {

// Real framework sheets the checks are timed on.
const char *const kCheckedFiles[] = { "bootstrap5.css", "bulma.css" };

QString frameworkFile(const char *name)
{
    return QStringLiteral(CORVANEL_SOURCE_DIR "/tests/data/frameworks/") + QString::fromLatin1(name);
}

// The checks of every declaration of a sheet in memory, as corvanel-format --check runs them.
void CheckInMemory(benchmark::State &state, const QString &path)
{
    TextFileContents contents;
    if (ReadTextFile(path, contents).failed()) {
        state.SkipWithError("cannot read the style sheet");
        return;
    }
    size_t findings = 0;
    for (auto _ : state) {
        // A checker of its own each time, as each run of corvanel-format has: nothing judged before.
        const CssValueChecker checker;
        findings = CheckStyleSheet(contents.text, checker).size();
        benchmark::DoNotOptimize(findings);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * contents.text.toUtf8().size());
    state.counters["findings"] = double(findings);
}

// A whole run of a program on the sheet, start-up included: corvanel-format --check, or the peer
// csstree-validator (installed by scripts/fetch-corpus.sh) when it is there.
void RunProgram(benchmark::State &state, const QString &program, const QStringList &args)
{
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("not installed (scripts/fetch-corpus.sh installs csstree-validator)");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            state.SkipWithError("the program did not finish");
            return;
        }
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
}

} // namespace

void RegisterCheckBenchmarks()
{
    const QString format = QStringLiteral(CORVANEL_BINARY_DIR "/corvanel-format");
    const QString peer = QStringLiteral(CORVANEL_SOURCE_DIR
                                        "/tests/data/node_modules/.bin/csstree-validator");
    for (const char *name : kCheckedFiles) {
        const QString path = frameworkFile(name);
        benchmark::RegisterBenchmark((std::string("Check/") + name).c_str(), CheckInMemory, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("CheckProgram/corvanel-format/") + name).c_str(),
                                     RunProgram, format, QStringList { QStringLiteral("--check"), path })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("CheckProgram/csstree-validator/") + name).c_str(),
                                     RunProgram, peer, QStringList { path })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace corvanel::bench
