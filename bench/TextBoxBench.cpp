#include "BenchSupport.h"

#include "html/TagColouring.h"
#include "ui/frmFile.h"
#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace corvanel::bench {

namespace {

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

// The scroll area inside the box: the keys go to it and its viewport is what the screen shows.
QAbstractScrollArea *editorOf(RichTextBox *box)
{
    return box->editor();
}

void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

// One key typed into the middle of a text box and the box drawn again: what the user waits for
// between pressing a key and seeing it, the window's own handling of the change (the document, its
// history, the colours) included.
void typeOneKey(benchmark::State &state, QWidget *window, RichTextBox *box)
{
    window->resize(900, 700);
    window->show();
    QAbstractScrollArea *editor = editorOf(box);
    editor->setFocus();
    box->setSelStart(box->textLength() / 2);
    QApplication::processEvents();
    editor->viewport()->repaint();
    for (auto _ : state) {
        press(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        editor->viewport()->repaint();
    }
    state.counters["chars"] = double(box->textLength());
}

// A key typed into a style sheet window holding a large sheet, its colours included.
void KeyInStyleSheet(benchmark::State &state, int entries)
{
    const QString path = ScratchFolder() + QStringLiteral("/typed-%1.css").arg(entries);
    if (!writeFile(path, GeneratedStyleSheet(entries))) {
        state.SkipWithError("cannot write the style sheet");
        return;
    }
    BenchHost host;
    frmFile window(host);
    window.LoadFile(path);
    typeOneKey(state, &window, window.textBox());
}

// A page read into its window and coloured ("Apply color coding").
std::unique_ptr<frmFileEditor> colouredPageWindow(BenchHost &host, qsizetype bytes)
{
    const QString path = ScratchFolder() + QStringLiteral("/page-%1.html").arg(bytes);
    if (!QFile::exists(path) && !writeFile(path, GeneratedPage(bytes)))
        return nullptr;
    auto window = std::make_unique<frmFileEditor>(host);
    window->LoadFile(path);
    if (QAction *colour = window->findChild<QAction *>(QStringLiteral("mnuEdit_ColCode")))
        colour->trigger();
    return window;
}

// A key typed into a large coloured page.
void KeyInPage(benchmark::State &state, qsizetype bytes)
{
    BenchHost host;
    std::unique_ptr<frmFileEditor> window = colouredPageWindow(host, bytes);
    if (!window) {
        state.SkipWithError("cannot write the page");
        return;
    }
    typeOneKey(state, window.get(), window->rchEditor);
}

// Ctrl+End in a large page just put into the box and coloured, until the end of the page is drawn.
// Colouring the page again and going back to its start are not timed: the first jump after
// colouring is what the user waits for. With filled false the jump comes while the end of the page
// is still to go into the box, which it then puts in first; with filled true the whole page is in.
void jumpToPageEnd(benchmark::State &state, qsizetype bytes, bool filled)
{
    const QString page = GeneratedPage(bytes);
    std::vector<ColourRun> runs;
    for (const TagColourRun &run : colourTagRuns(page))
        runs.push_back({ run.start, run.length, run.colour });
    RichTextBox box;
    box.resize(900, 700);
    box.show();
    QAbstractScrollArea *editor = editorOf(&box);
    editor->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(page);
        box.applyColourRuns(runs);
        if (filled)
            box.finishFilling();
        QApplication::processEvents();
        editor->viewport()->repaint();
        state.ResumeTiming();
        press(editor, Qt::Key_End, Qt::ControlModifier);
        editor->viewport()->repaint();
    }
    state.counters["at_end"] = box.selStart() == box.textLength() ? 1 : 0;
}

void JumpToPageEnd(benchmark::State &state, qsizetype bytes)
{
    jumpToPageEnd(state, bytes, false);
}

void JumpToPageEndFilled(benchmark::State &state, qsizetype bytes)
{
    jumpToPageEnd(state, bytes, true);
}

} // namespace

void RegisterTextBoxBenchmarks()
{
    benchmark::RegisterBenchmark("KeyInStyleSheet/generated-100000", KeyInStyleSheet, 100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("KeyInPage/4MB", KeyInPage, qsizetype(4 * 1024 * 1024))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("JumpToPageEnd/4MB", JumpToPageEnd, qsizetype(4 * 1024 * 1024))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("JumpToPageEndFilled/4MB", JumpToPageEndFilled, qsizetype(4 * 1024 * 1024))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace corvanel::bench
