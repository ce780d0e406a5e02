#include "BenchSupport.h"

#include "document/DocumentRecovery.h"
#include "document/HtmlDocument.h"
#include "document/RecoveryCopy.h"

#include <benchmark/benchmark.h>

namespace corvanel::bench {

namespace {

HtmlDocument *largePage(qsizetype bytes)
{
    auto *page = new HtmlDocument([](const QString &, std::vector<StyleSheetEntry> &) { return false; });
    page->setWatching(false);
    page->resetText(GeneratedPage(bytes));
    return page;
}

// What typing pays for a recovery copy: the copy taken in the main thread, then the next key, which
// makes the page's text its own again (the copy shares it until then).
void SnapshotAndNextKey(benchmark::State &state, qsizetype bytes)
{
    std::unique_ptr<HtmlDocument> page(largePage(bytes));
    qsizetype at = page->text().size() / 2;
    for (auto _ : state) {
        RecoveryCopy copy = DocumentRecovery::snapshot(*page, QStringLiteral("page.html"));
        page->typed({ at++, QString(), QStringLiteral("x") });
        benchmark::DoNotOptimize(copy.text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page->text().size());
}

// The copy's bytes, made in the store's thread, and read back at the next start.
void EncodeAndDecode(benchmark::State &state, qsizetype bytes)
{
    std::unique_ptr<HtmlDocument> page(largePage(bytes));
    const RecoveryCopy copy = DocumentRecovery::snapshot(*page, QStringLiteral("page.html"));
    for (auto _ : state) {
        const QByteArray encoded = EncodeRecoveryCopy(copy);
        const RecoveryRead read = DecodeRecoveryCopy(encoded);
        benchmark::DoNotOptimize(read.copy.text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * copy.text.size());
}

// Show differences on a large page: one line changed, or one line in every `every` changed (the
// search is bounded by its number of edits).
void Differences(benchmark::State &state, qsizetype bytes, int every)
{
    const QString disk = GeneratedPage(bytes);
    QStringList lines = disk.split(QStringLiteral("\r\n"));
    if (every <= 0)
        lines[lines.size() / 2] += QStringLiteral(" changed");
    else
        for (qsizetype i = 0; i < lines.size(); i += every)
            lines[i] += QStringLiteral(" changed");
    const QString copy = lines.join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        const QStringList differing = DifferingLines(disk, copy);
        benchmark::DoNotOptimize(differing.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * disk.size());
}

} // namespace

void RegisterRecoveryBenchmarks()
{
    benchmark::RegisterBenchmark("RecoverySnapshotAndNextKey/4MB", SnapshotAndNextKey,
                                 qsizetype(4 * 1024 * 1024))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("RecoveryEncodeAndDecode/4MB", EncodeAndDecode, qsizetype(4 * 1024 * 1024))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("RecoveryDifferences/4MB/one", Differences, qsizetype(4 * 1024 * 1024), 0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("RecoveryDifferences/4MB/every100", Differences, qsizetype(4 * 1024 * 1024),
                                 100)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace corvanel::bench
