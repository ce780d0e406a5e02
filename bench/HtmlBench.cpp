#include "BenchSupport.h"

#include "document/HtmlDocument.h"
#include "html/HtmlHeadText.h"
#include "html/HtmlHeaderModel.h"
#include "html/StyleCollection.h"
#include "html/TagColouring.h"
#include "widgets/RichTextBox.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <string>

namespace corvanel::bench {

namespace {

// "Apply color coding" on a page: the runs computed from the editor's text and applied to the
// hidden editor in one edit. Putting the uncoloured page back into the editor (all of it, as in a
// page opened a while ago) is not timed.
void ColourCode(benchmark::State &state, qsizetype bytes)
{
    const QString page = GeneratedPage(bytes);
    RichTextBox box;
    box.hide();
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(page);
        box.finishFilling();
        state.ResumeTiming();
        const std::vector<TagColourRun> tagRuns = colourTagRuns(box.text());
        std::vector<ColourRun> runs;
        runs.reserve(tagRuns.size());
        for (const TagColourRun &run : tagRuns)
            runs.push_back({ run.start, run.length, run.colour });
        box.applyColourRuns(runs);
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// The whole page put into the hidden editor as plain text: how Qt's text document alone grows with
// the page, beside which ColourCode's growth is to be read.
void PageText(benchmark::State &state, qsizetype bytes)
{
    const QString page = GeneratedPage(bytes);
    RichTextBox box;
    box.hide();
    for (auto _ : state) {
        box.setText(page);
        box.finishFilling();
        benchmark::DoNotOptimize(box.textLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// Only the runs, without an editor: the share of the colouring logic itself.
void ColourTagRuns(benchmark::State &state, qsizetype bytes)
{
    const QString page = GeneratedPage(bytes);
    for (auto _ : state) {
        auto runs = colourTagRuns(page);
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// "Get styles" on a page that links to every benchmark style sheet and holds a STYLE block.
void ExamineStyles(benchmark::State &state)
{
    const QString folder = ScratchFolder();
    QString page = QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>Styles</TITLE>\r\n");
    for (const BenchFile &file : BenchFiles()) {
        const QString local = folder + QStringLiteral("/linked-") + file.name;
        QFile::remove(local);
        QFile::copy(file.path, local);
        page += QStringLiteral("<LINK REL=\"stylesheet\" HREF=\"linked-%1\" type=\"text/css\">\r\n")
                    .arg(file.name);
    }
    page += GeneratedStyleSheet(200) + QStringLiteral("</HEAD>\r\n<BODY>\r\n");
    page += GeneratedPage(256 * 1024) + QStringLiteral("</BODY>\r\n</HTML>\r\n");
    const QString pagePath = folder + QStringLiteral("/page.html");

    StyleCollection styles;
    for (auto _ : state) {
        styles.ExamineStyles(page, pagePath);
        benchmark::DoNotOptimize(styles.StyleCount());
    }
    state.counters["names"] = double(styles.StyleCount());
    state.counters["sheets"] = double(styles.StyleSheetPaths().size());
}

// A large HEAD read into the header model and written again.
void HeaderRoundTrip(benchmark::State &state)
{
    const QString head = GeneratedHead();
    qsizetype written = 0;
    for (auto _ : state) {
        const HtmlHeader header = ParseHtmlHeader(head);
        const QString out = ComposeHtmlHeader(header, 1, header.styleBlock);
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * head.size());
    state.counters["written_chars"] = double(written);
}

// The header dialog on a large page with a large HEAD: the page read, three changes made (the
// title, one META's content, a new LINK) and the one change of the text that writes them.
void HeaderEdit(benchmark::State &state, qsizetype bytes)
{
    QString page = QStringLiteral("<HTML>\r\n") + GeneratedHead() + QStringLiteral("\r\n<BODY>\r\n");
    page += GeneratedPage(bytes) + QStringLiteral("</BODY>\r\n</HTML>\r\n");
    qsizetype changed = 0;
    for (auto _ : state) {
        const HtmlHeadText head(page);
        HtmlHeader edited = head.header();
        edited.title = QStringLiteral("Changed");
        if (!edited.metaRows.empty())
            edited.metaRows[edited.metaRows.size() / 2].MetaContent = QStringLiteral("changed");
        edited.linkRows.push_back(
            { QStringLiteral("stylesheet"), QStringLiteral("new.css"), QString(), QString() });
        const std::optional<TextReplacement> change = head.changeTo(edited);
        changed = change ? change->length : 0;
        benchmark::DoNotOptimize(changed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
    state.counters["replaced_chars"] = double(changed);
}

// Typing in the middle of a large page: each key one change of the page document's text, merged
// into the one "Typing" step of its history.
void PageTyping(benchmark::State &state, qsizetype bytes)
{
    HtmlDocument page([](const QString &, std::vector<StyleSheetEntry> &) { return false; });
    page.resetText(GeneratedPage(bytes));
    qsizetype at = page.text().size() / 2;
    const QString key = QStringLiteral("x");
    for (auto _ : state) {
        page.typed({ at, QString(), key });
        ++at;
    }
    state.counters["steps"] = double(page.undoStack().count());
}

// A header change on a large page, undone and redone: the box's range is what changes.
void PageHeaderUndoRedo(benchmark::State &state, qsizetype bytes)
{
    HtmlDocument page([](const QString &, std::vector<StyleSheetEntry> &) { return false; });
    page.resetText(GeneratedPage(bytes));
    page.changeHeader(GeneratedHead());
    for (auto _ : state) {
        page.undoStack().undo();
        page.undoStack().redo();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.text().size());
}

} // namespace

void RegisterHtmlBenchmarks()
{
    benchmark::RegisterBenchmark("PageTyping/4MB", PageTyping, qsizetype(4 * 1024 * 1024))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PageHeaderUndoRedo/4MB", PageHeaderUndoRedo, qsizetype(4 * 1024 * 1024))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const int size : { 256 * 1024, 1024 * 1024, 4 * 1024 * 1024 }) {
        const std::string label = size >= 1024 * 1024 ? std::to_string(size / (1024 * 1024)) + "MB"
                                                      : std::to_string(size / 1024) + "KB";
        benchmark::RegisterBenchmark(("ColourCode/" + label).c_str(), ColourCode, qsizetype(size))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const int size : { 1024 * 1024, 4 * 1024 * 1024 }) {
        const std::string label = std::to_string(size / (1024 * 1024)) + "MB";
        benchmark::RegisterBenchmark(("PageText/" + label).c_str(), PageText, qsizetype(size))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("ColourTagRuns/1MB", ColourTagRuns, qsizetype(1024 * 1024))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ExamineStyles", ExamineStyles)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const int size : { 256 * 1024, 4 * 1024 * 1024 }) {
        const std::string label = size >= 1024 * 1024 ? std::to_string(size / (1024 * 1024)) + "MB"
                                                      : std::to_string(size / 1024) + "KB";
        benchmark::RegisterBenchmark(("HeaderEdit/" + label).c_str(), HeaderEdit, qsizetype(size))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("HeaderRoundTrip", HeaderRoundTrip)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace corvanel::bench
