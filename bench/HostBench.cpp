#include "BenchSupport.h"

#include "shell/DocumentWindowFactory.h"
#include "shell/frmHost.h"
#include "widgets/RichTextBox.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace corvanel::bench {

namespace {

// The host window created and shown, with its hidden entry editor, until the first events are
// handled. Closing it is not timed.
void HostStartup(benchmark::State &state)
{
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    for (auto _ : state) {
        auto host = std::make_unique<frmHost>(store, factory);
        host->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        host.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

void RegisterHostBenchmarks()
{
    benchmark::RegisterBenchmark("HostStartup", HostStartup)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int ReportPeakMemory(const QStringList &paths)
{
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    frmHost host(store, factory);
    host.show();
    QCoreApplication::processEvents();
    const long hostAlone = PeakResidentKb();
    std::printf("host alone: peak %ld KB\n", hostAlone);
    long before = hostAlone;
    for (const QString &path : paths) {
        host.NewFile(path, 1);
        QCoreApplication::processEvents();
        // The peak once the whole text is in the text boxes (a long text goes in while the
        // program waits).
        for (RichTextBox *box : host.findChildren<RichTextBox *>()) {
            while (box->filling())
                QCoreApplication::processEvents();
        }
        const long after = PeakResidentKb();
        std::printf("%s: peak %ld KB, %.1f MB more than before it\n", qPrintable(path), after,
                    double(after - before) / 1024.0);
        before = after;
    }
    return 0;
}

} // namespace corvanel::bench
