#include "document/HtmlDocument.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace corvanel;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QString Page = QStringLiteral("<HTML><HEAD><TITLE>Old</TITLE></HEAD>\r\n<BODY>\r\n"
                                    "<P align=left>Intro text</P>\r\n<DIV>word</DIV>\r\n</BODY></HTML>");

// A page document whose style sheets are never read from disk.
struct PageFixture {
    PageFixture() : page([](const QString &, std::vector<StyleSheetEntry> &) { return false; })
    {
        page.resetText(Page);
        page.setClean();
    }

    // The user types into a view: the change as the view reports it.
    void type(qsizetype position, const QString &removed, const QString &inserted)
    {
        ASSERT_EQ(page.text().mid(position, removed.size()), removed);
        page.typed({ position, removed, inserted });
    }

    HtmlDocument page;
};

StyleChooser Choosing(const std::optional<QString> &answer)
{
    return [answer](const QString &, const QString &) { return answer; };
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(HtmlDocument, LineBreaksBecomeTheBoxsCrLf)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        { u"a\r\nb", u"a\r\nb" },
        { u"a\nb\n", u"a\r\nb\r\n" },
        { u"a\rb", u"a\r\nb" },
        { u"a\r\r\nb\n\r", u"a\r\n\r\nb\r\n\r\n" },
        { u"a\u2029b\uFDD0c\uFDD1", u"a\r\nb\r\nc\r\n" },
        { u"a\u2028b\vc", u"a\u2028b\vc" }, // no line breaks to the box
        { u"", u"" },
    };
    for (const auto &[given, expected] : cases)
        EXPECT_EQ(PageTextWithCrLfBreaks(QString::fromUtf16(given)), QString::fromUtf16(expected))
            << QString::fromUtf16(given).toStdString();
}

// Each step undone gives back the text before it, and redone the text after it, byte for byte; the
// history names the step, and a view that follows the changes told shows the page's text throughout.
TEST(HtmlDocument, EveryStepUndoesAndRedoesToTheSameText)
{
    struct Case {
        const char *what;
        const char *page; // nullptr: the fixture's page
        std::function<void(PageFixture &)> step;
        const char *stepText;
        const char *changed; // a part of the text after the step
    };
    const Case cases[] = {
        { "header", nullptr,
          [](PageFixture &f) {
              f.page.changeHeader(QStringLiteral("<HEAD>\r\n\t<TITLE>New</TITLE>\r\n</HEAD>"));
          },
          "Change page header", "<HTML><HEAD>\r\n\t<TITLE>New</TITLE>\r\n</HEAD>\r\n<BODY>" },
        { "header into a page without one", "<HTML><BODY>x</BODY></HTML>",
          [](PageFixture &f) { f.page.changeHeader(QStringLiteral("<HEAD>\r\n</HEAD>")); },
          "Change page header", "<HTML>\r\n<HEAD>\r\n</HEAD><BODY>" },
        { "class", nullptr,
          [](PageFixture &f) {
              const qsizetype caret = f.page.text().indexOf(QStringLiteral("Intro"));
              EXPECT_TRUE(f.page.applyClassAtCaret(caret, Choosing(QStringLiteral("intro"))));
          },
          "Apply class intro", "<P align=left class=\"intro\">Intro" },
        { "no class", "<P class=\"old\">x",
          [](PageFixture &f) { EXPECT_TRUE(f.page.applyClassAtCaret(3, Choosing(QString()))); },
          "Remove class", "<P>x" },
        { "span", nullptr,
          [](PageFixture &f) {
              f.page.insertSpan(f.page.text().indexOf(QStringLiteral("word")), 4, QStringLiteral("hl"));
          },
          "Insert SPAN", "<DIV><SPAN class=\"hl\">word</SPAN></DIV>" },
        { "span at the caret, a line break in its class", nullptr,
          [](PageFixture &f) { f.page.insertSpan(0, 0, QStringLiteral("a\nb")); }, "Insert SPAN",
          "<SPAN class=\"a\r\nb\"></SPAN><HTML>" },
        { "typing", nullptr,
          [](PageFixture &f) {
              const qsizetype at = f.page.text().indexOf(QStringLiteral("text"));
              for (const char *c : { "n", "e", "w", " " })
                  f.type(at + (f.page.text().size() - Page.size()), QString(), QLatin1String(c));
              EXPECT_EQ(f.page.undoStack().count(), 1); // one step while typing on
          },
          "Typing", "Intro new text" },
        { "typing over a selection", nullptr,
          [](PageFixture &f) { f.type(0, QStringLiteral("<HTML>"), QStringLiteral("<html>")); }, "Typing",
          "<html><HEAD>" },
        { "a line break deleted", nullptr,
          [](PageFixture &f) {
              f.type(f.page.text().indexOf(QStringLiteral("\r\n<BODY>")), QStringLiteral("\r\n"), QString());
          },
          "Typing", "</HEAD><BODY>" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageFixture f;
        if (c.page) {
            f.page.resetText(QLatin1String(c.page));
            f.page.setClean();
        }
        QString view = f.page.text();
        QObject::connect(&f.page, &HtmlDocument::textChanged, &f.page,
                         [&view](const TextChange &change) { change.applyTo(view); });
        const QString before = f.page.text();
        c.step(f);
        const QString after = f.page.text();
        ASSERT_TRUE(after.contains(QLatin1String(c.changed))) << after.toStdString();
        EXPECT_EQ(view, after);
        EXPECT_TRUE(f.page.isModified());
        EXPECT_EQ(f.page.undoStack().undoText(), QLatin1String(c.stepText));
        for (int round = 0; round < 2; ++round) {
            f.page.undoStack().undo();
            EXPECT_EQ(f.page.text(), before);
            EXPECT_EQ(view, before);
            EXPECT_FALSE(f.page.isModified());
            f.page.undoStack().redo();
            EXPECT_EQ(f.page.text(), after);
            EXPECT_EQ(view, after);
            EXPECT_TRUE(f.page.isModified());
        }
    }
}

// Select style with no tag at the caret, or a cancelled choice, is no step.
TEST(HtmlDocument, ACancelledOrImpossibleClassChangeIsNoStep)
{
    PageFixture f;
    int asked = 0;
    const StyleChooser cancel = [&asked](const QString &, const QString &) {
        ++asked;
        return std::optional<QString>();
    };
    EXPECT_FALSE(f.page.applyClassAtCaret(f.page.text().indexOf(QStringLiteral("Intro")), cancel));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(f.page.applyClassAtCaret(0, cancel)); // no "<" before the caret
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.page.text(), Page);
    EXPECT_EQ(f.page.undoStack().count(), 0);
    EXPECT_FALSE(f.page.isModified());

    // OK on a choice that leaves the tag as it was is still a step (the page is marked unsaved).
    f.page.resetText(QStringLiteral("<P class=\"a\">"));
    EXPECT_TRUE(f.page.applyClassAtCaret(2, Choosing(QStringLiteral("a"))));
    EXPECT_EQ(f.page.text(), QStringLiteral("<P class=\"a\">"));
    EXPECT_TRUE(f.page.isModified());
}

// Typing, then a command, then Undo twice gives the text before the typing; Redo twice gives both.
TEST(HtmlDocument, TypingAndCommandsShareOneHistory)
{
    PageFixture f;
    f.type(Page.indexOf(QStringLiteral("Old")), QStringLiteral("Old"), QStringLiteral("Typed"));
    const QString typed = f.page.text();
    f.page.changeHeader(QStringLiteral("<HEAD>\r\n\t<TITLE>Header</TITLE>\r\n</HEAD>"));
    const QString both = f.page.text();
    f.type(both.indexOf(QStringLiteral("word")), QString(), QStringLiteral("x"));
    f.page.undoStack().undo();
    EXPECT_EQ(f.page.text(), both);
    f.page.undoStack().undo();
    EXPECT_EQ(f.page.text(), typed);
    f.page.undoStack().undo();
    EXPECT_EQ(f.page.text(), Page);
    EXPECT_FALSE(f.page.undoStack().canUndo());
    f.page.undoStack().redo();
    f.page.undoStack().redo();
    EXPECT_EQ(f.page.text(), both);
    EXPECT_EQ(f.page.undoStack().redoText(), QStringLiteral("Typing"));
}

// A header change collects the page's styles again, and so do its undo and its redo.
TEST(HtmlDocument, HeaderChangesCollectTheStylesAgain)
{
    QTemporaryDir dir;
    QStringList read;
    HtmlDocument page([&read](const QString &path, std::vector<StyleSheetEntry> &entries) {
        read << QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1);
        entries = { { read.last(), QStringLiteral("{ color: red; }") } };
        return true;
    });
    for (const char *name : { "a.css", "b.css" }) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString pagePath = dir.filePath(QStringLiteral("page.html"));
    {
        QFile file(pagePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"a.css\"></HEAD></HTML>");
    }
    ASSERT_FALSE(page.load(pagePath).failed());
    page.ExamineStyles();
    EXPECT_EQ(page.Styles().StyleNames(), QStringList { QStringLiteral("a.css") });
    page.changeHeader(QStringLiteral("<HEAD><LINK REL=\"stylesheet\" HREF=\"b.css\"></HEAD>"));
    EXPECT_EQ(page.Styles().StyleNames(), QStringList { QStringLiteral("b.css") });
    page.undoStack().undo();
    EXPECT_EQ(page.Styles().StyleNames(), QStringList { QStringLiteral("a.css") });
    page.undoStack().redo();
    EXPECT_EQ(page.Styles().StyleNames(), QStringList { QStringLiteral("b.css") });
}

// A save marks the clean state: undoing past it makes the page modified, redoing back to it clean
// again. A save that fails leaves the page modified and the file as it was.
TEST(HtmlDocument, SavingMarksTheCleanStateAndAFailedSaveChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<P>a</P>\n<P>b</P>");
    }
    HtmlDocument page;
    QSignalSpy modified(&page, &Document::modifiedChanged);
    ASSERT_FALSE(page.load(path).failed());
    EXPECT_EQ(page.text(), QStringLiteral("<P>a</P>\r\n<P>b</P>"));
    EXPECT_TRUE(page.writesLfOnly());
    EXPECT_EQ(page.fileName(), path);
    EXPECT_FALSE(page.isModified());

    page.typed({ 3, QString(), QStringLiteral("x") });
    page.typed({ 4, QString(), QStringLiteral("y") });
    EXPECT_TRUE(page.isModified());
    ASSERT_FALSE(page.save(path).failed());
    EXPECT_FALSE(page.isModified());
    EXPECT_EQ(ReadBytes(path), QByteArray("<P>xya</P>\n<P>b</P>\n"));
    page.typed({ 5, QString(), QStringLiteral("z") }); // a new step after the save
    EXPECT_TRUE(page.isModified());
    page.undoStack().undo();
    EXPECT_FALSE(page.isModified());
    page.undoStack().undo(); // past the save
    EXPECT_TRUE(page.isModified());
    EXPECT_EQ(page.text(), QStringLiteral("<P>a</P>\r\n<P>b</P>"));
    page.undoStack().redo(); // back to it
    EXPECT_FALSE(page.isModified());
    ASSERT_GE(modified.count(), 5);
    EXPECT_FALSE(modified.last().at(0).toBool());

    // A folder in place of the file: nothing written, still modified, the name kept.
    page.undoStack().undo();
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const IoError error = page.save(folder);
    EXPECT_TRUE(error.failed());
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_TRUE(page.isModified());
    EXPECT_EQ(page.fileName(), path);
    EXPECT_EQ(ReadBytes(path), QByteArray("<P>xya</P>\n<P>b</P>\n"));
    // A page read is clean again, with no history.
    ASSERT_FALSE(page.load(path).failed());
    EXPECT_FALSE(page.isModified());
    EXPECT_FALSE(page.undoStack().canUndo());
}

// A page that cannot be read leaves the document as it was.
TEST(HtmlDocument, AFailedReadKeepsTheDocument)
{
    PageFixture f;
    f.type(0, QString(), QStringLiteral("x"));
    QTemporaryDir dir;
    const IoError error = f.page.load(dir.filePath(QStringLiteral("missing.html")));
    EXPECT_EQ(error.number, IoErrorNumber::FileNotFound);
    EXPECT_EQ(f.page.text(), QStringLiteral("x") + Page);
    EXPECT_TRUE(f.page.isModified());
    EXPECT_TRUE(f.page.undoStack().canUndo());
    EXPECT_TRUE(f.page.fileName().isEmpty());
}
