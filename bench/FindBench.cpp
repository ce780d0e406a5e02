#include "BenchSupport.h"

#include "core/TextFinder.h"
#include "document/StyleSheetDocument.h"
#include "widgets/StyleListFilter.h"
#include "widgets/StyleSheetList.h"

#include <benchmark/benchmark.h>

#include <string>

namespace corvanel::bench {

namespace {

FindOptions Options(bool matchCase, bool wholeWord)
{
    FindOptions options;
    options.matchCase = matchCase;
    options.wholeWord = wholeWord;
    return options;
}

// The find bar's count of matches, made after every change of the text while the bar is open: a
// word that stands on every line of the page, without regard to case, as whole words.
void FindCount(benchmark::State &state, qsizetype bytes)
{
    const QString page = GeneratedPage(bytes);
    const TextFinder finder(QStringLiteral("p"), Options(false, true));
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.count(page));
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// Replace all over the page: the one change it makes.
void FindReplaceAll(benchmark::State &state, qsizetype bytes)
{
    const QString page = GeneratedPage(bytes);
    const TextFinder finder(QStringLiteral("class"), Options(true, false));
    for (auto _ : state) {
        const Replacement replacement = finder.replaceAll(page, QStringLiteral("data-class"));
        benchmark::DoNotOptimize(replacement.change.inserted.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// Find previous from the end of a page whose only match is at its start: the longest backward walk.
void FindPreviousAcrossThePage(benchmark::State &state, qsizetype bytes)
{
    const QString page = QStringLiteral("needle ") + GeneratedPage(bytes);
    const TextFinder finder(QStringLiteral("NEEDLE"), Options(false, true));
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.findPrevious(page, page.size()).start);
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// The filter box over a long list: a text that hides almost every row, then none.
void FilterList(benchmark::State &state, int entries)
{
    StyleSheetDocument document;
    StyleSheetList list(document, StyleEntryEditor());
    list.SetData(GeneratedStyleSheet(entries));
    StyleListFilter *filter = list.filterBox();
    for (auto _ : state) {
        filter->SetText(QStringLiteral("7"));
        filter->SetText(QStringLiteral("77"));
        filter->Clear();
        benchmark::DoNotOptimize(filter->ShownCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * entries);
}

} // namespace

void RegisterFindBenchmarks()
{
    for (const int entries : { 10000, 100000 })
        benchmark::RegisterBenchmark(("FilterList/" + std::to_string(entries)).c_str(), FilterList, entries)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const int size : { 1024 * 1024, 4 * 1024 * 1024 }) {
        const std::string label = std::to_string(size / (1024 * 1024)) + "MB";
        benchmark::RegisterBenchmark(("FindCount/" + label).c_str(), FindCount, qsizetype(size))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("FindReplaceAll/" + label).c_str(), FindReplaceAll, qsizetype(size))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("FindPreviousAcrossThePage/" + label).c_str(),
                                     FindPreviousAcrossThePage, qsizetype(size))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace corvanel::bench
