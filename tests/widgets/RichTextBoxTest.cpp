#include "widgets/RichTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace corvanel {
namespace {

// Counts the emissions of a signal.
struct Counter {
    template <typename Signal>
    Counter(RichTextBox *box, Signal signal)
    {
        QObject::connect(box, signal, box, [this] { ++count; });
    }
    void clear() { count = 0; }
    int count = 0;
};

const QString CRLF = QStringLiteral("\r\n");

// Texts as given and as the box gives them back.
struct TextCase {
    QString given;
    QString expected;
};

std::vector<TextCase> textCases()
{
    return {
        { QString(), QString() },
        { QStringLiteral("one line"), QStringLiteral("one line") },
        { QStringLiteral("a\r\nbc\r\n\r\nd"), QStringLiteral("a\r\nbc\r\n\r\nd") },
        { QStringLiteral("a\nbc\n\nd"), QStringLiteral("a\r\nbc\r\n\r\nd") },
        { QStringLiteral("a\rbc\r\rd"), QStringLiteral("a\r\nbc\r\n\r\nd") },
        { QStringLiteral("mixed\r\nline\nbreaks\r"), QStringLiteral("mixed\r\nline\r\nbreaks\r\n") },
        { QStringLiteral("\r\n"), QStringLiteral("\r\n") },
        { QStringLiteral("\n\n\n"), QStringLiteral("\r\n\r\n\r\n") },
        { QStringLiteral("<b>not bold</b> &amp; <i>x</i>"),
          QStringLiteral("<b>not bold</b> &amp; <i>x</i>") },
        { QStringLiteral("tab\there\u00a0nbsp"), QStringLiteral("tab\there\u00a0nbsp") },
    };
}

// The offset the box settles on: one between the CR and the LF of a break moves to the next line.
qsizetype settled(const QString &text, qsizetype offset)
{
    if (offset > 0 && offset < text.size() && text.at(offset - 1) == QLatin1Char('\r')
        && text.at(offset) == QLatin1Char('\n'))
        return offset + 1;
    return offset;
}

TEST(RichTextBox, TextComesBackWithCrLfBreaksAndNeverAsMarkup)
{
    RichTextBox box;
    for (const TextCase &c : textCases()) {
        box.setText(c.given);
        EXPECT_EQ(box.text(), c.expected) << c.given.toStdString();
        EXPECT_EQ(box.textLength(), c.expected.size()) << c.given.toStdString();
        EXPECT_EQ(box.selStart(), 0);
        EXPECT_EQ(box.selLength(), 0);
    }
}

// keepsTextAsIs() tells exactly which texts come back unchanged, the characters the document reads
// as line breaks included.
TEST(RichTextBox, KeepsTextAsIsTellsWhichTextsComeBackUnchanged)
{
    std::vector<QString> texts;
    for (const TextCase &c : textCases())
        texts.push_back(c.given);
    for (const char16_t special : { u'\u2029', u'\u2028', u'\uFDD0', u'\uFDD1', u'\0', u'\u000B' })
        texts.push_back(QStringLiteral("a\r\nb") + QChar(special) + QStringLiteral("c"));
    texts.push_back(QStringLiteral("ends in CR\r"));
    texts.push_back(QStringLiteral("\nstarts in LF"));
    RichTextBox box;
    for (const QString &text : texts) {
        box.setText(text);
        EXPECT_EQ(RichTextBox::keepsTextAsIs(text), box.text() == text) << text.toStdString();
    }
    EXPECT_TRUE(RichTextBox::keepsTextAsIs(QStringLiteral("a\r\n\r\nb\u00a0c")));
}

// Every selection of every text of the table: its start, length and text agree with text().
TEST(RichTextBox, SelectionOffsetsMapOntoTheCrLfText)
{
    RichTextBox box;
    for (const TextCase &c : textCases()) {
        box.setText(c.given);
        const QString text = c.expected;
        const qsizetype n = text.size();
        for (qsizetype start = 0; start <= n + 1; ++start) {
            for (qsizetype length = 0; length <= n + 1 - start; ++length) {
                box.setSelection(start, length);
                const qsizetype s = settled(text, std::min(start, n));
                const qsizetype e = std::max(s, settled(text, std::min(start + length, n)));
                ASSERT_EQ(box.selStart(), s) << text.toStdString() << " " << start << "+" << length;
                ASSERT_EQ(box.selLength(), e - s) << text.toStdString() << " " << start << "+" << length;
                ASSERT_EQ(box.selText(), text.mid(s, e - s)) << text.toStdString() << " " << start;
            }
            box.setSelStart(start);
            EXPECT_EQ(box.selStart(), settled(text, std::min(start, n)));
            EXPECT_EQ(box.selLength(), 0);
        }
    }
}

TEST(RichTextBox, SelLengthExtendsFromTheSelectionStart)
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd\r\nef"));
    box.setSelStart(4);
    box.setSelLength(4);
    EXPECT_EQ(box.selText(), QStringLiteral("cd\r\n"));
    box.setSelLength(-3);
    EXPECT_EQ(box.selStart(), 4);
    EXPECT_EQ(box.selLength(), 0);
    box.setSelLength(100);
    EXPECT_EQ(box.selText(), QStringLiteral("cd\r\nef"));
}

TEST(RichTextBox, SetSelTextReplacesTheSelectionAndMapsAfterwards)
{
    RichTextBox box;
    Counter changed(&box, &RichTextBox::textChanged);
    Counter byUser(&box, &RichTextBox::textChangedByUser);
    box.setText(QStringLiteral("<P>\r\nword\r\nend"));
    box.setSelection(5, 4);
    ASSERT_EQ(box.selText(), QStringLiteral("word"));
    box.setSelText(QStringLiteral("<SPAN class=\"hl\">word</SPAN>"));
    EXPECT_EQ(box.text(), QStringLiteral("<P>\r\n<SPAN class=\"hl\">word</SPAN>\r\nend"));
    EXPECT_EQ(box.selStart(), 5 + 28);
    EXPECT_EQ(box.selLength(), 0);

    // An empty selection inserts at the caret; new breaks count two each in the offsets after them.
    box.setSelStart(0);
    box.setSelText(QStringLiteral("x\ny\r\n"));
    EXPECT_EQ(box.text(), QStringLiteral("x\r\ny\r\n<P>\r\n<SPAN class=\"hl\">word</SPAN>\r\nend"));
    EXPECT_EQ(box.selStart(), 6);
    box.setSelection(box.textLength() - 3, 3);
    EXPECT_EQ(box.selText(), QStringLiteral("end"));

    EXPECT_EQ(changed.count, 3);
    EXPECT_EQ(byUser.count, 0);
    EXPECT_FALSE(box.modified());
}

TEST(RichTextBox, ColourRunsColourTheirStretchesAndKeepTheSelection)
{
    RichTextBox box;
    Counter changed(&box, &RichTextBox::textChanged);
    box.setText(QStringLiteral("<P>\r\nHello <B>x</B>\r\n"));
    changed.clear();
    box.setSelection(8, 2);
    const QColor green(0, 128, 0);
    const QColor red(128, 0, 0);
    // Run two crosses a line break; run three is partly outside the text; run four lies outside.
    box.applyColourRuns(
        { { 0, 3, green }, { 2, 6, red }, { 16, 100, green }, { 200, 5, red }, { 5, 0, red } });
    const QString text = box.text();
    const QColor plain = box.editor()->palette().color(QPalette::Text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n'))
            continue;
        const QColor expected = i < 2 ? green : i < 8 ? red : i >= 16 ? green : plain;
        EXPECT_EQ(box.colourAt(i), expected) << i;
    }
    EXPECT_EQ(box.selStart(), 8);
    EXPECT_EQ(box.selLength(), 2);
    EXPECT_EQ(box.text(), text);
    EXPECT_EQ(changed.count, 0);
    EXPECT_FALSE(box.modified());
}

// Runs that follow each other without a gap, as a page's colouring gives them, are written again
// run by run: the text, the selection, the place the view is scrolled to and the user's undo history
// must come through, whatever the text holds.
TEST(RichTextBox, FollowingColourRunsKeepTextSelectionAndScrolling)
{
    RichTextBox box;
    Counter changed(&box, &RichTextBox::textChanged);
    QString page = QStringLiteral("<P a=\"\u00a0\">\ttab\u2028 x</P>\r\n\r\n");
    for (int i = 0; i < 400; ++i)
        page += QStringLiteral("<LI>line %1</LI>\r\n").arg(i);
    page += QStringLiteral("end");
    box.setText(page);
    const QString before = box.text();
    box.resize(300, 200);
    box.show();
    box.setSelection(5000, 7);
    const int scrolled = box.editor()->verticalScrollBar()->maximum() / 2;
    box.editor()->verticalScrollBar()->setValue(scrolled);
    changed.clear();

    // Runs from the second character to the end, cut at every character: some end between CR and LF.
    const QColor colours[] = { QColor(0, 0, 128), QColor(128, 0, 0), QColor(0, 128, 0) };
    std::vector<ColourRun> runs;
    for (qsizetype i = 1; i < before.size(); ++i)
        runs.push_back({ i, 1, colours[i % 3] });
    box.applyColourRuns(runs);

    EXPECT_EQ(box.text(), before);
    EXPECT_EQ(box.selStart(), 5000);
    EXPECT_EQ(box.selLength(), 7);
    EXPECT_EQ(box.editor()->verticalScrollBar()->value(), scrolled);
    const QColor plain = box.editor()->palette().color(QPalette::Text);
    EXPECT_EQ(box.colourAt(0), plain);
    for (qsizetype i = 1; i < before.size(); ++i) {
        if (before.at(i) != QLatin1Char('\r') && before.at(i) != QLatin1Char('\n')) {
            ASSERT_EQ(box.colourAt(i), colours[i % 3]) << i;
        }
    }
    EXPECT_EQ(changed.count, 0);
    EXPECT_FALSE(box.modified());
    EXPECT_FALSE(box.editor()->document()->isUndoAvailable());

    // The whole text from its first character: the font and tab stops set on the box stay.
    QFont font(QStringLiteral("Monospace"), 17);
    box.setFont(font);
    box.editor()->setTabStopDistance(33);
    runs.insert(runs.begin(), { 0, 1, colours[0] });
    box.applyColourRuns(runs);
    EXPECT_EQ(box.text(), before);
    EXPECT_EQ(box.colourAt(0), colours[0]);
    EXPECT_EQ(box.selStart(), 5000);
    EXPECT_EQ(box.editor()->document()->defaultFont().pointSize(), 17);
    EXPECT_EQ(box.editor()->tabStopDistance(), 33);
    EXPECT_FALSE(box.modified());
}

TEST(RichTextBox, SelColorColoursTheSelectionAndTheTextTypedNext)
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd"));
    box.setSelection(1, 4);
    box.setSelColor(Qt::red);
    EXPECT_EQ(box.colourAt(0), box.colourAt(5));
    EXPECT_EQ(box.colourAt(1), QColor(Qt::red));
    EXPECT_EQ(box.colourAt(4), QColor(Qt::red));
    EXPECT_NE(box.colourAt(5), QColor(Qt::red));

    box.setSelStart(0);
    box.setSelColor(Qt::blue);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(box.editor(), &key);
    EXPECT_EQ(box.text(), QStringLiteral("zab\r\ncd"));
    EXPECT_EQ(box.colourAt(0), QColor(Qt::blue));
}

TEST(RichTextBox, UserChangesSetModifiedAndTheBoxsOwnDoNot)
{
    RichTextBox box;
    Counter byUser(&box, &RichTextBox::textChangedByUser);
    box.setText(QStringLiteral("abc\r\ndef"));
    box.setSelection(0, 3);
    box.setSelText(QStringLiteral("xyz"));
    box.applyColourRuns({ { 0, 3, Qt::red } });
    box.setSelColor(Qt::green);
    EXPECT_FALSE(box.modified());
    EXPECT_EQ(byUser.count, 0);

    auto press = [&](Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(box.editor(), &event);
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        QString after;
    };
    const std::vector<Step> steps = {
        { "typing",
          [&] {
              box.setSelStart(3);
              press(Qt::Key_Q, QStringLiteral("q"));
          },
          QStringLiteral("xyzq\r\ndef") },
        { "Enter", [&] { press(Qt::Key_Return, QStringLiteral("\r")); }, QStringLiteral("xyzq\r\n\r\ndef") },
        { "Backspace", [&] { press(Qt::Key_Backspace, QString()); }, QStringLiteral("xyzq\r\ndef") },
        { "Delete",
          [&] {
              box.setSelStart(0);
              press(Qt::Key_Delete, QString());
          },
          QStringLiteral("yzq\r\ndef") },
        { "cut",
          [&] {
              box.setSelection(0, 2);
              box.editor()->cut();
          },
          QStringLiteral("q\r\ndef") },
        { "paste",
          [&] {
              box.setSelStart(box.textLength());
              box.editor()->paste();
          },
          QStringLiteral("q\r\ndefyz") },
        { "undo", [&] { box.editor()->undo(); }, QStringLiteral("q\r\ndef") },
    };
    for (const Step &step : steps) {
        box.setModified(false);
        byUser.clear();
        step.act();
        EXPECT_EQ(box.text(), step.after) << step.what;
        EXPECT_TRUE(box.modified()) << step.what;
        EXPECT_GE(byUser.count, 1) << step.what;
    }

    // Moving the caret changes nothing.
    box.setModified(false);
    press(Qt::Key_Left, QString());
    EXPECT_FALSE(box.modified());
}

TEST(RichTextBox, PastedMarkupStaysText)
{
    RichTextBox box;
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b>"));
    data->setText(QStringLiteral("<b>bold</b>"));
    QApplication::clipboard()->setMimeData(data);
    box.editor()->paste();
    EXPECT_EQ(box.text(), QStringLiteral("<b>bold</b>"));
}

TEST(RichTextBox, FindSearchesFromTheStartForWholeWordsAndCase)
{
    RichTextBox box;
    box.setText(QStringLiteral("H1.menu, h1\r\n.menu-item { }\r\nsub_menu menu"));
    struct Case {
        const char *sought;
        qsizetype start;
        bool wholeWord;
        bool matchCase;
        qsizetype found;
    };
    const Case cases[] = {
        { "h1", 0, false, false, 0 },     { "h1", 0, false, true, 9 },
        { "h1", 1, false, false, 9 },     { ".menu", 0, true, false, 13 }, // not after "H1"
        { "menu", 0, true, false, 3 }, // after "."
        { "menu", 4, true, false, 14 }, // "-" ends a word
        { "menu", 15, true, false, 38 }, // "sub_menu" is one word
        { "menu", 15, false, false, 33 }, { "item { }\r\nsub", 0, false, false, 19 },
        { "MENU", 0, true, true, -1 },    { "absent", 0, false, false, -1 },
        { "", 0, false, false, -1 },      { "menu", 1000, false, false, -1 },
    };
    for (const Case &c : cases) {
        box.setSelection(1, 1);
        const QString sought = QString::fromLatin1(c.sought);
        EXPECT_EQ(box.find(sought, c.start, c.wholeWord, c.matchCase), c.found) << c.sought << " " << c.start;
        if (c.found >= 0) {
            EXPECT_EQ(box.selStart(), c.found);
            EXPECT_EQ(box.selText().compare(sought, Qt::CaseInsensitive), 0) << c.sought;
        } else {
            EXPECT_EQ(box.selStart(), 1); // the selection stays
            EXPECT_EQ(box.selLength(), 1);
        }
    }
}

TEST(RichTextBox, LineFromCharCountsDisplayLines)
{
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    box.setText(QStringLiteral("ab\r\n\r\ncd\r\n"));
    // The LF of a break lies on the line that the break ends.
    const qsizetype lines[] = { 0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 3 };
    for (qsizetype offset = 0; offset <= box.textLength(); ++offset)
        EXPECT_EQ(box.lineFromChar(offset), lines[offset]) << offset;

    // A long line wrapped at a narrow margin counts each of its pieces.
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("word ");
    box.setText(QStringLiteral("first") + CRLF + words + CRLF + QStringLiteral("last"));
    const qsizetype atBoxWidth = box.lineFromChar(box.textLength());
    EXPECT_GT(atBoxWidth, 2);
    box.setRightMargin(60);
    EXPECT_EQ(box.rightMargin(), 60);
    const qsizetype wrapped = box.lineFromChar(box.textLength());
    EXPECT_GT(wrapped, atBoxWidth + 5);
    EXPECT_EQ(box.lineFromChar(0), 0);
    EXPECT_EQ(box.lineFromChar(7), 1);
    EXPECT_EQ(box.lineFromChar(7 + words.size() + 2), wrapped);
    box.setRightMargin(-5);
    EXPECT_EQ(box.rightMargin(), 0);
}

TEST(RichTextBox, LineFromCharWorksBeforeTheBoxIsShown)
{
    RichTextBox box;
    box.setText(QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(box.lineFromChar(0), 0);
    EXPECT_EQ(box.lineFromChar(box.textLength()), 2);
}

TEST(RichTextBox, FontAppliesToTheWholeText)
{
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    box.applyColourRuns({ { 0, 2, Qt::red } });
    QFont font(QStringLiteral("Monospace"), 21);
    font.setBold(true);
    box.setFont(font);
    EXPECT_EQ(box.font().pointSize(), 21);
    EXPECT_EQ(box.editor()->document()->defaultFont().pointSize(), 21);
    EXPECT_TRUE(box.editor()->document()->defaultFont().bold());
}

TEST(RichTextBox, SelectionStaysVisibleWithoutFocusUnlessHidden)
{
    RichTextBox box;
    const QPalette &palette = box.editor()->palette();
    EXPECT_FALSE(box.hideSelection());
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Active, QPalette::Highlight));
    box.setHideSelection(true);
    const QPalette &hidden = box.editor()->palette();
    EXPECT_EQ(hidden.color(QPalette::Inactive, QPalette::Highlight),
              hidden.color(QPalette::Inactive, QPalette::Base));
}

TEST(RichTextBox, ReportsDoubleClicksAndFocus)
{
    RichTextBox box;
    box.setText(QStringLiteral("word"));
    box.show();
    Counter doubleClicks(&box, &RichTextBox::doubleClicked);
    Counter focus(&box, &RichTextBox::focusEntered);
    const QPointF at(5, 5);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, at, box.editor()->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.editor()->viewport(), &click);
    EXPECT_EQ(doubleClicks.count, 1);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(box.editor(), &in);
    EXPECT_EQ(focus.count, 1);
}

// Colours stay on their characters through edits of the text, the user's and the box's own, those
// that split or join lines included: lines the edit does not touch keep theirs as they were, and text
// put in takes the colour of the character before it (at the start of a line, the one after it).
TEST(RichTextBox, ColoursFollowTheirCharactersThroughEdits)
{
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    box.setText(QStringLiteral("<P>one</P>\r\nplain line\r\n<B>two</B> end\r\nmore plain\r\n<I>three</I>"));
    const QColor tag(0, 128, 0);
    const QColor word(128, 0, 0);
    const QColor plain = box.editor()->palette().color(QPalette::Text);
    // What the colours should be: one entry per character of text().
    std::vector<QColor> expected(size_t(box.textLength()), plain);
    std::vector<ColourRun> runs;
    const QString text = box.text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('<')) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), i) + 1;
            runs.push_back({ i, end - i, tag });
            const qsizetype next = text.indexOf(QLatin1Char('<'), end);
            if (next > end && !text.mid(end, next - end).contains(QLatin1Char('\r')))
                runs.push_back({ end, next - end, word });
        }
    }
    box.applyColourRuns(runs);
    for (const ColourRun &run : runs)
        std::fill_n(expected.begin() + run.start, run.length, run.colour);

    const auto press = [&](Qt::Key key, const QString &keyText = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(box.editor(), &event);
    };
    struct Edit {
        const char *what;
        qsizetype start;
        qsizetype length; // the selection the edit starts from
        std::function<void()> act;
        qsizetype at; // where the text changes
        qsizetype removed;
        QString inserted;
    };
    const QString x = QStringLiteral("x");
    const std::vector<Edit> edits = {
        { "typing in a plain line", 13, 0, [&] { press(Qt::Key_X, x); }, 13, 0, x },
        { "typing in a coloured word", 29, 0, [&] { press(Qt::Key_X, x); }, 29, 0, x },
        { "a line break in a plain line", 17, 0, [&] { press(Qt::Key_Return, QStringLiteral("\r")); }, 17, 0,
          CRLF },
        { "a line break in a coloured word", 5, 0, [&] { press(Qt::Key_Return, QStringLiteral("\r")); }, 5, 0,
          CRLF },
        { "joining a coloured line onto the line before it", 29, 0, [&] { press(Qt::Key_Backspace); }, 27, 2,
          QString() },
        { "deleting across three lines", 8, 16, [&] { press(Qt::Key_Delete); }, 8, 16, QString() },
        { "the box's own insertion of lines at a line's start", 0, 0,
          [&] { box.setSelText(QStringLiteral("new\r\nlines\r\n")); }, 0, 0,
          QStringLiteral("new\r\nlines\r\n") },
        { "the box's own replacement inside a coloured line", 14, 3,
          [&] { box.setSelText(QStringLiteral("u\r\nv")); }, 14, 3, QStringLiteral("u\r\nv") },
    };
    for (const Edit &edit : edits) {
        box.setSelection(edit.start, edit.length);
        ASSERT_EQ(box.selLength(), edit.length) << edit.what;
        const QString before = box.text();
        edit.act();
        ASSERT_EQ(box.text(), before.left(edit.at) + edit.inserted + before.mid(edit.at + edit.removed))
            << edit.what;
        const bool atLineStart = edit.at == 0 || before.at(edit.at - 1) == QLatin1Char('\n');
        const qsizetype after = edit.at + edit.removed;
        const QColor insertedColour = !atLineStart                           ? expected[size_t(edit.at - 1)]
            : after < before.size() && before.at(after) != QLatin1Char('\r') ? expected[size_t(after)]
                                                                             : plain;
        expected.erase(expected.begin() + edit.at, expected.begin() + after);
        expected.insert(expected.begin() + edit.at, size_t(edit.inserted.size()), insertedColour);
        const QString now = box.text();
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now.at(i) != QLatin1Char('\r') && now.at(i) != QLatin1Char('\n')) {
                ASSERT_EQ(box.colourAt(i), expected[size_t(i)]) << edit.what << " at " << i;
            }
        }
    }

    // Colouring again is no step of the undo history and leaves the user's steps as they were.
    const int steps = box.editor()->document()->availableUndoSteps();
    ASSERT_GT(steps, 0);
    box.applyColourRuns({ { 0, 3, word } });
    box.setSelection(4, 2);
    box.setSelColor(tag);
    EXPECT_EQ(box.editor()->document()->availableUndoSteps(), steps);
    EXPECT_EQ(box.colourAt(0), word);
    EXPECT_EQ(box.colourAt(5), tag);
}

// A text long enough to go into the box in slices: numbered lines, each with a word of its own.
QString longText(int lines = 40000)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1 word%1;\r\n").arg(i);
    return text + QStringLiteral("the end");
}

// Lets the box put the rest of its text in while the program waits, as it would between the
// user's keys.
void waitUntilFilled(RichTextBox &box)
{
    for (int i = 0; i < 100000 && box.filling(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(box.filling());
}

void press(QWidget *view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(view, &event);
}

// While the end of a long text is still to go in, the box answers as if it were all there: what
// it reads, what it finds, what it selects and what is typed at its end. The editor is taken
// before the text is given (taking it later puts the whole text in).
TEST(RichTextBox, ATextStillGoingInAnswersEveryCallAsIfItWereAllIn)
{
    const QString text = longText();
    const qsizetype n = text.size();
    const qsizetype lastWord = text.lastIndexOf(QStringLiteral("word39999"));
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    QPlainTextEdit *view = box.editor();
    struct Case {
        const char *what;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        { "text and length",
          [&] {
              EXPECT_EQ(box.textLength(), n);
              EXPECT_EQ(box.text(), text);
              EXPECT_TRUE(box.filling()); // reading needs no more of the text in
          } },
        { "find", [&] { EXPECT_EQ(box.find(QStringLiteral("word39999"), 0, true, true), lastWord); } },
        { "find from an offset in the part still to come",
          [&] {
              const qsizetype from = text.indexOf(QStringLiteral("line 30000 "));
              EXPECT_EQ(box.find(QStringLiteral("word30000"), from, true, true),
                        text.indexOf(QStringLiteral("word30000;")));
              EXPECT_EQ(box.selText(), QStringLiteral("word30000"));
          } },
        { "a selection at the end, its CR LF offsets",
          [&] {
              box.setSelection(n - 10, 10);
              EXPECT_EQ(box.selStart(), n - 10);
              EXPECT_EQ(box.selText(), QStringLiteral(";\r\nthe end"));
              box.setSelection(n - 8, 4); // from between the CR and the LF: the next line's start
              EXPECT_EQ(box.selStart(), n - 7);
              EXPECT_EQ(box.selText(), QStringLiteral("the"));
          } },
        { "the caret put at the end, and text put in there",
          [&] {
              box.setSelStart(n);
              EXPECT_EQ(box.selStart(), n);
              box.setSelText(QStringLiteral("!\r\n"));
              EXPECT_EQ(box.text(), text + QStringLiteral("!\r\n"));
          } },
        { "Ctrl+End and a key typed there",
          [&] {
              qsizetype editedAt = -1;
              const auto connection = QObject::connect(
                  &box, &RichTextBox::textEditedByUser,
                  [&](qsizetype at, qsizetype, const QString &) { editedAt = at; });
              press(view, Qt::Key_End, Qt::ControlModifier);
              EXPECT_EQ(box.selStart(), n);
              press(view, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
              QObject::disconnect(connection);
              EXPECT_EQ(editedAt, n);
              EXPECT_EQ(box.text(), text + QStringLiteral("x"));
              EXPECT_TRUE(box.modified());
          } },
        { "the colour and the display line of the last character",
          [&] {
              EXPECT_EQ(box.colourAt(n - 1), view->palette().color(QPalette::Text));
              EXPECT_EQ(box.lineFromChar(n), 40000);
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        box.setText(text);
        box.setModified(false);
        ASSERT_TRUE(box.filling());
        ASSERT_LT(view->document()->characterCount(), n / 2); // only the start is in
        c.check();
    }
}

// Putting the rest of the text in is no change of the text: no signal, no "modified", no step of
// the undo history. The first key typed afterwards is the history's only step.
TEST(RichTextBox, FillingIsNoChangeByTheUserAndNoStepOfTheHistory)
{
    RichTextBox box;
    QPlainTextEdit *view = box.editor();
    Counter changed(&box, &RichTextBox::textChanged);
    Counter byUser(&box, &RichTextBox::textChangedByUser);
    const QString text = longText();
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ASSERT_TRUE(box.filling());
    waitUntilFilled(box);
    EXPECT_EQ(box.text(), text);
    EXPECT_EQ(changed.count, 1); // setText() itself
    EXPECT_EQ(byUser.count, 0);
    EXPECT_FALSE(box.modified());
    EXPECT_FALSE(view->document()->isUndoAvailable());

    box.setSelStart(5);
    press(view, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(view->document()->availableUndoSteps(), 1);
    view->undo();
    EXPECT_EQ(box.text(), text);
    EXPECT_FALSE(view->document()->isUndoAvailable());
}

// Colour runs given while the text goes in colour their characters as they come: runs in order,
// runs that reach from the part already in into the part still to come, a later call over an
// earlier one, and runs out of order (which put the whole text in at once).
TEST(RichTextBox, ColourRunsGivenWhileTheTextGoesInAreKept)
{
    const QString text = longText(12000);
    const qsizetype n = text.size();
    const QColor base(0x10, 0x20, 0x30);
    std::vector<ColourRun> first = { { 0, 9, Qt::red }, { 5, n - 10, base } };
    for (qsizetype at = 7; at < n; at += 4099)
        first.push_back({ at, 50, Qt::blue });
    const std::vector<ColourRun> second = { { n / 3, n / 3, Qt::green } };
    const std::vector<ColourRun> outOfOrder = { { n - 3, 2, Qt::magenta }, { 1, 1, Qt::magenta } };

    const auto expectedColours = [&](const std::vector<std::vector<ColourRun>> &calls, const QColor &plain) {
        std::vector<QColor> colours(size_t(n), plain);
        for (const auto &runs : calls) {
            for (const ColourRun &run : runs) {
                for (qsizetype i = run.start; i < std::min(n, run.start + run.length); ++i)
                    colours[size_t(i)] = run.colour;
            }
        }
        return colours;
    };
    struct Case {
        const char *what;
        std::vector<std::vector<ColourRun>> calls;
        bool inSlices; // the rest goes in while the program waits, else at once
    };
    const std::vector<Case> cases = {
        { "in order, in slices", { first, second }, true },
        { "in order, the rest at once", { first, second }, false },
        { "out of order", { first, outOfOrder }, true },
    };
    RichTextBox box;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        box.setText(text);
        ASSERT_TRUE(box.filling());
        for (const auto &runs : c.calls)
            box.applyColourRuns(runs);
        if (c.inSlices)
            waitUntilFilled(box);
        else
            box.finishFilling();
        const std::vector<QColor> expected = expectedColours(c.calls,
                                                             box.editor()->palette().color(QPalette::Text));
        for (qsizetype i = 0; i < n; ++i) {
            if (text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n')) {
                ASSERT_EQ(box.colourAt(i), expected[size_t(i)]) << "at " << i;
            }
        }
    }
}

// A box taken down while its text goes in (alone, with a highlighter, or with its window) leaves
// nothing behind that runs later.
TEST(RichTextBox, ABoxDestroyedWhileItsTextGoesInIsSafe)
{
    const QString text = longText();
    {
        auto box = std::make_unique<RichTextBox>();
        box->show();
        box->setText(text);
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->filling());
    }
    auto window = std::make_unique<QWidget>();
    QPointer<RichTextBox> box = new RichTextBox(window.get());
    window->show();
    box->setText(text);
    box->applyColourRuns({ { 0, text.size(), Qt::red } });
    QCoreApplication::processEvents();
    window.reset();
    EXPECT_TRUE(box.isNull());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A caret put at the end of the part already in (a click below the last line) stays where it was
// put, at the start of the line that comes next, while the rest goes in after it.
TEST(RichTextBox, ACaretAtTheEndOfThePartInStaysAsTheRestComes)
{
    const QString text = longText();
    RichTextBox box;
    QPlainTextEdit *view = box.editor();
    box.setText(text);
    ASSERT_TRUE(box.filling());
    QTextCursor end(view->document());
    end.movePosition(QTextCursor::End);
    view->setTextCursor(end);
    const qsizetype caret = box.selStart();
    ASSERT_GT(caret, 0);
    ASSERT_EQ(text.at(caret - 1), QLatin1Char('\n'));
    waitUntilFilled(box);
    EXPECT_EQ(box.selStart(), caret);
    EXPECT_EQ(box.selLength(), 0);
}

} // namespace
} // namespace corvanel
