#include "BenchSupport.h"

#include "css/clsStyleFile.h"
#include "document/StyleSheetDocument.h"
#include "ui/frmFile.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleSheetList.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace corvanel::bench {

namespace {

// A style sheet's text in memory read into entries and written as text again, every definition
// parsed and composed in layout 1. A bare CSS file's question is answered Yes (the silent prompts).
void StyleSheetRoundTrip(benchmark::State &state, const BenchFile *file)
{
    clsStyleFile sheet;
    sheet.SetFormatter(DefinitionFormatter(1, CompositionOptions()));
    qsizetype written = 0;
    for (auto _ : state) {
        sheet.AcceptStyleEntries(file->text);
        const QString out = sheet.StyleDefs();
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    // The file's size in bytes as it stands on disk (UTF-8), which is the input.
    const int64_t bytes = file->text.toUtf8().size();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["entries"] = double(sheet.m_Styles.Count());
    state.counters["written_chars"] = double(written);
}

// A style sheet window made, the file loaded and the window shown and drawn once.
std::unique_ptr<frmFile> openShown(BenchHost &host, const QString &path)
{
    auto window = std::make_unique<frmFile>(host);
    window->resize(900, 700);
    window->LoadFile(path);
    window->show();
    window->repaint();
    return window;
}

// Opening a style sheet in its window: the window made, the file loaded and the window shown,
// until its first screen is drawn (the list, and the start of the text in the text box, which
// takes the rest of a long text while the program waits). Tearing the window down is not timed.
void OpenStyleSheetWindow(benchmark::State &state, const BenchFile *file)
{
    BenchHost host;
    qsizetype rows = 0;
    for (auto _ : state) {
        auto window = openShown(host, file->path);
        rows = window->styleList()->Count();
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}

// The same until the whole text is in the text box, the program waiting for the user meanwhile
// (drawing, colouring and putting the text in, as they come).
void OpenStyleSheetWindowFilled(benchmark::State &state, const BenchFile *file)
{
    BenchHost host;
    qsizetype length = 0;
    for (auto _ : state) {
        auto window = openShown(host, file->path);
        RichTextBox *box = window->textBox();
        while (box->filling())
            QCoreApplication::processEvents();
        length = box->textLength();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["chars"] = double(length);
}

// Typing into the middle of a style sheet: each key one change of the document's text, after which
// the entries follow it. The keys fill in a new declaration of the rule they stand in, so that the
// rule's entry changes with every key.
void StyleSheetTyping(benchmark::State &state, const BenchFile *file)
{
    StyleSheetDocument sheet;
    sheet.readFromText(file->text);
    qsizetype at = sheet.text().indexOf(QLatin1Char('}'), sheet.text().size() / 2);
    const QString keys = QStringLiteral(" color: red;");
    int key = 0;
    for (auto _ : state) {
        sheet.typeText({ at, QString(), keys.mid(key % keys.size(), 1) });
        ++at;
        ++key;
    }
    state.counters["entries"] = double(sheet.entryCount());
}

// The same keys typed into the window's text box, as the user types them: the box, its colouring,
// the document and the list.
void StyleSheetWindowTyping(benchmark::State &state, const BenchFile *file)
{
    BenchHost host;
    frmFile window(host);
    window.LoadFile(file->path);
    QPlainTextEdit *box = window.textBox()->editor();
    QTextCursor cursor(box->document());
    cursor.setPosition(
        int(box->document()->toPlainText().indexOf(QLatin1Char('}'), box->document()->characterCount() / 2)));
    const QString keys = QStringLiteral(" color: red;");
    int key = 0;
    for (auto _ : state) {
        cursor.insertText(keys.mid(key % keys.size(), 1));
        ++key;
    }
    state.counters["rows"] = double(window.styleList()->Count());
}

} // namespace

void RegisterStyleSheetBenchmarks()
{
    for (const BenchFile &file : BenchFiles()) {
        const std::string name = file.name.toStdString();
        benchmark::RegisterBenchmark(("StyleSheetRoundTrip/" + name).c_str(), StyleSheetRoundTrip, &file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const BenchFile &file : BenchFiles()) {
        const std::string name = file.name.toStdString();
        auto *bench = benchmark::RegisterBenchmark(("OpenStyleSheetWindow/" + name).c_str(),
                                                   OpenStyleSheetWindow, &file)
                          ->Unit(benchmark::kMillisecond)
                          ->UseRealTime();
        if (file.text.size() > 4 * 1024 * 1024)
            bench->Iterations(1);
        auto *filled = benchmark::RegisterBenchmark(("OpenStyleSheetWindowFilled/" + name).c_str(),
                                                    OpenStyleSheetWindowFilled, &file)
                           ->Unit(benchmark::kMillisecond)
                           ->UseRealTime();
        if (file.text.size() > 4 * 1024 * 1024)
            filled->Iterations(1);
    }
    for (const BenchFile &file : BenchFiles()) {
        const std::string name = file.name.toStdString();
        benchmark::RegisterBenchmark(("StyleSheetTyping/" + name).c_str(), StyleSheetTyping, &file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("StyleSheetWindowTyping/" + name).c_str(), StyleSheetWindowTyping,
                                     &file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace corvanel::bench
