#include "document/StyleSheetDocument.h"
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "css/clsStyleFile.h"
#include "document/LinkedStyleSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Everything a step of the history may change, for exact comparison.
struct Snapshot {
    QString text;
    QString header;
    QStringList entries; // name, definition and comment of each entry

    bool operator==(const Snapshot &o) const
    {
        return text == o.text && header == o.header && entries == o.entries;
    }
    bool operator!=(const Snapshot &o) const { return !(*this == o); }
};

void PrintTo(const Snapshot &s, std::ostream *os)
{
    *os << "header " << s.header.toStdString() << ", entries " << s.entries.join(S(" | ")).toStdString()
        << ", text:\n"
        << s.text.toStdString();
}

Snapshot snapshot(const StyleSheetDocument &document)
{
    Snapshot s { document.text(), document.header(), {} };
    for (const colStyles::Entry &entry : document.entries())
        s.entries << entry->StyleName() + QLatin1Char('|') + entry->StyleText() + QLatin1Char('|')
                + entry->Comment();
    return s;
}

// How many characters two texts share at their start and at their end.
qsizetype commonStart(const QString &a, const QString &b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a.at(n) == b.at(n))
        ++n;
    return n;
}

qsizetype commonEnd(const QString &a, const QString &b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a.at(a.size() - 1 - n) == b.at(b.size() - 1 - n))
        ++n;
    return n;
}

// Every comment of a text, in order.
QStringList commentsOf(const QString &text)
{
    QStringList out;
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto it = comment.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    return out;
}

QString crlf(QString text)
{
    return text.replace(S("\n"), S("\r\n"));
}

class StyleSheetDocumentTest : public ::testing::Test {
protected:
    StyleSheetDocumentTest()
    {
        StyleSheetDocument::forgetValidationAnswers();
        path = dir.filePath(S("sheet.css"));
        QFile::copy(dataPath("stylesheet/three.css"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        original = readBytes(path);
        document.setCompositionOptions(&options);
        EXPECT_FALSE(document.load(path).failed());
    }

    // Types at the end of the text, as the text pane reports it.
    void typeAtEnd(const QString &text) { document.typeText({ document.text().size(), QString(), text }); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writeBytes(file, bytes));
        return file;
    }

    InstalledFakePrompts prompts;
    QTemporaryDir dir;
    QString path;
    QByteArray original;
    CompositionOptions options;
    StyleSheetDocument document;
};

} // namespace

TEST_F(StyleSheetDocumentTest, LoadingKeepsTheTextAsWrittenWithoutHistory)
{
    EXPECT_EQ(document.entryCount(), 4);
    EXPECT_EQ(document.text(), QString::fromUtf8(original));
    EXPECT_EQ(document.fileText(), QString::fromUtf8(original));
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.undoStack().count(), 0);
    EXPECT_EQ(document.fileName(), path);
    EXPECT_EQ(document.lineBreaks(), LineBreakStyle::CrLf);
    EXPECT_EQ(document.header(), S("<STYLE type=\"text/css\">"));

    // A file that cannot be read changes nothing.
    const Snapshot before = snapshot(document);
    EXPECT_TRUE(document.load(dir.filePath(S("missing.css"))).failed());
    EXPECT_EQ(snapshot(document), before);
    EXPECT_EQ(document.fileName(), path);
}

// Every step: undoing it gives back exactly the text before, redoing it exactly the text after; the
// entries follow the text; the text outside the entry the step names is untouched.
TEST_F(StyleSheetDocumentTest, EveryStepUndoneAndRedoneRestoresTheTextByteForByte)
{
    const QString text = QString::fromUtf8(original);
    const auto entryAt = [&text](const char *from, const char *to) {
        const qsizetype start = text.indexOf(QString::fromUtf8(from));
        return std::pair<qsizetype, qsizetype>(start, text.indexOf(QString::fromUtf8(to), start) + 1);
    };
    const struct Case {
        const char *label;
        std::function<void(StyleSheetDocument &)> act;
        std::pair<qsizetype, qsizetype> span; // the text the step may change
    } cases[] = {
        { "Edit H1", [](StyleSheetDocument &d) { d.editEntry(1, S("H2"), S("{ color: green;}"), S("")); },
          entryAt("H1", "}") },
        { "Edit P",
          [](StyleSheetDocument &d) { d.editEntry(2, S("P"), d.entryAt(2)->StyleText(), S("text")); },
          entryAt("P\r\n", "*/") },
        { "Remove P", [](StyleSheetDocument &d) { d.removeEntry(2); }, entryAt("\tP\r\n", "}") },
        { "Rename P to p", [](StyleSheetDocument &d) { d.renameEntry(2, S("p")); }, entryAt("P\r\n", "P") },
        { "New style .note",
          [](StyleSheetDocument &d) { d.newEntry(S(".note"), S("{ color: red;}"), S("")); },
          { text.indexOf(S("{ color: blue; }")) + 16, text.indexOf(S("{ color: blue; }")) + 16 } },
        { "Change style sheet header",
          [](StyleSheetDocument &d) { d.changeHeader(S("<style type=\"text/css\" title=\"T\">")); },
          entryAt("<STYLE", ">") },
        { "Reformat all entries",
          [](StyleSheetDocument &d) {
              d.setFormatStyle(2);
              d.reformatAll();
          },
          entryAt("BODY", "-->") },
        { "Typing",
          [](StyleSheetDocument &d) {
              d.typeText({ 5, S(""), S("x") });
          },
          { 5, 5 } },
        { "Typing",
          [&text](StyleSheetDocument &d) {
              d.typeText({ 2, text.mid(2, 30), S("") });
          },
          { 2, 32 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(document.load(path).failed());
        document.setFormatStyle(1);
        // Options changed between the steps do not change what undoing and redoing give back.
        options = CompositionOptions();
        const Snapshot before = snapshot(document);
        c.act(document);
        const Snapshot after = snapshot(document);
        ASSERT_NE(after, before);
        ASSERT_EQ(document.undoStack().count(), 1);
        EXPECT_EQ(document.undoStack().undoText(), QString::fromUtf8(c.label));
        EXPECT_TRUE(document.isModified());
        EXPECT_GE(commonStart(before.text, after.text), c.span.first);
        EXPECT_GE(commonEnd(before.text, after.text), before.text.size() - c.span.second);
        EXPECT_EQ(after.entries, snapshot(document).entries);

        options.compositeBackground = true;
        options.useFontListQuotes = false;
        document.undoStack().undo();
        EXPECT_EQ(snapshot(document), before);
        EXPECT_FALSE(document.isModified());
        document.undoStack().redo();
        EXPECT_EQ(snapshot(document), after);
        document.undoStack().undo();
        EXPECT_EQ(snapshot(document), before);
    }
}

// The views hear of each step as exactly what it did.
TEST_F(StyleSheetDocumentTest, StepsSignalWhatTheyChanged)
{
    QSignalSpy inserted(&document, &StyleSheetDocument::entriesInserted);
    QSignalSpy removed(&document, &StyleSheetDocument::entriesRemoved);
    QSignalSpy changed(&document, &StyleSheetDocument::entryChanged);
    QSignalSpy header(&document, &StyleSheetDocument::headerChanged);
    QSignalSpy text(&document, &StyleSheetDocument::textChanged);

    document.removeEntry(1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<qsizetype>(), 1);
    document.undoStack().undo();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).value<qsizetype>(), 1);
    document.renameEntry(3, S("H4"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<qsizetype>(), 3);
    document.changeHeader(S("<style>"));
    EXPECT_EQ(header.count(), 1);
    EXPECT_EQ(text.count(), 4);
    // The text change is the header alone.
    const TextChange last = text.last().at(0).value<TextChange>();
    EXPECT_EQ(last.position, 0);
    EXPECT_EQ(last.inserted, S("<style>"));

    // An index outside the entries, or a change that changes nothing, is no step.
    document.editEntry(9, S("X"), S("{ }"), S(""));
    document.removeEntry(-1);
    document.renameEntry(4, S("X"));
    document.renameEntry(3, S("H4"));
    document.changeHeader(S("<style>"));
    EXPECT_EQ(document.undoStack().count(), 2); // the rename and the header; the removal was undone
}

// The entries are read from the text after every change, typed ones too.
TEST_F(StyleSheetDocumentTest, TypingAndStepsInterleaveInOneHistory)
{
    const Snapshot start = snapshot(document);
    const QString typed = S("\tEM\r\n\t{ color: navy; }\r\n\r\n");
    const qsizetype at = document.text().indexOf(S("-->"));
    for (const QChar c : typed)
        document.typeText({ at + document.text().size() - start.text.size(), QString(), QString(c) });
    const Snapshot afterTyping = snapshot(document);
    EXPECT_EQ(document.entryCount(), 5);
    // Typing merges between line breaks: "\tEM", four breaks of two characters, the definition.
    const int typingSteps = document.undoStack().count();
    EXPECT_EQ(typingSteps, 8);

    document.editEntry(4, S("EM"), S("{ color: teal;}"), QString());
    EXPECT_EQ(document.undoStack().count(), typingSteps + 1);
    EXPECT_TRUE(document.text().contains(S("teal")));

    document.undoStack().undo(); // the edit
    EXPECT_EQ(snapshot(document), afterTyping);
    while (document.undoStack().canUndo())
        document.undoStack().undo(); // the typing
    EXPECT_EQ(snapshot(document), start);
    EXPECT_FALSE(document.isModified());

    while (document.undoStack().canRedo())
        document.undoStack().redo();
    EXPECT_TRUE(document.text().contains(S("teal")));
    EXPECT_EQ(document.entryCount(), 5);
}

TEST_F(StyleSheetDocumentTest, SavingMarksTheCleanStateThatUndoAndRedoReturnTo)
{
    QSignalSpy modified(&document, &Document::modifiedChanged);
    document.renameEntry(0, S("HTML"));
    document.removeEntry(2);
    ASSERT_FALSE(document.save(path).failed());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(QString::fromUtf8(readBytes(path)), document.text());

    document.undoStack().undo(); // past the save
    EXPECT_TRUE(document.isModified());
    document.undoStack().undo();
    EXPECT_TRUE(document.isModified());
    document.undoStack().redo();
    document.undoStack().redo(); // back to what was saved
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(modified.count(), 4); // true, false, true, false

    // Typing saved as it stands, then undone: modified; redone: saved again.
    typeAtEnd(S(" "));
    ASSERT_FALSE(document.save(path).failed());
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(readBytes(path).endsWith("</style>\r\n "));
    document.undoStack().undo();
    EXPECT_TRUE(document.isModified());
    document.undoStack().redo();
    EXPECT_FALSE(document.isModified());
}

TEST_F(StyleSheetDocumentTest, AFailedSaveLeavesTheDocumentModifiedAndTheFileAsItWas)
{
    document.removeEntry(0);
    const QString elsewhere = dir.filePath(S("no/such/folder/x.css"));
    EXPECT_TRUE(document.save(elsewhere).failed());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.fileName(), path);
    EXPECT_EQ(readBytes(path), original);
}

TEST_F(StyleSheetDocumentTest, NewAndReadFromTextStartWithoutHistory)
{
    document.removeEntry(0);
    document.startNew();
    EXPECT_EQ(document.entryCount(), 0);
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.undoStack().count(), 0);
    EXPECT_EQ(document.form(), SheetForm::Css);

    // A new style sheet is plain CSS with LF line breaks.
    document.newEntry(S("P"), S("{ color: red; }"), S(""));
    document.newEntry(S("H1"), S("{ color: blue; }"), S(""));
    const QString file = dir.filePath(S("new.css"));
    ASSERT_FALSE(document.save(file).failed());
    const QByteArray saved = readBytes(file);
    EXPECT_FALSE(saved.contains('\r'));
    EXPECT_FALSE(saved.contains("<"));
    EXPECT_TRUE(saved.startsWith("P\n{"));

    document.readFromText(S("<STYLE>\n<!--\nA { color: red; }\n-->\n</STYLE>"));
    EXPECT_EQ(document.entryCount(), 1);
    EXPECT_EQ(document.lineBreaks(), LineBreakStyle::Lf);
    EXPECT_EQ(document.form(), SheetForm::StyleBlock);
    document.readFromText(QString()); // nothing
    EXPECT_EQ(document.entryCount(), 1);

    // With the setting, a new style sheet is a STYLE block.
    MemorySettingsStore store;
    colSettings settings(store);
    settings.Add(SettingKeys::NewSheetAsStyleBlock, SettingKeys::True);
    document.setSettings(&settings);
    document.startNew();
    EXPECT_EQ(document.form(), SheetForm::StyleBlock);
    EXPECT_TRUE(document.text().contains(clsStyleFile::HiddenPlaceholderName()));
    EXPECT_FALSE(document.isModified());
    settings.Add(SettingKeys::NewSheetAsStyleBlock, SettingKeys::False);
    document.startNew();
    EXPECT_EQ(document.form(), SheetForm::Css);
    EXPECT_TRUE(document.text().isEmpty());
    document.setSettings(nullptr);

    // A page's new style sheet is a STYLE block.
    document.startNewStyleBlock();
    EXPECT_EQ(document.form(), SheetForm::StyleBlock);
    document.newEntry(S("P"), S("{ color: red; }"), S(""));
    EXPECT_EQ(document.entryCount(), 1);
    EXPECT_TRUE(document.text().endsWith(S("-->\r\n</style>\r\n")));
}

// Reading and saving without a change writes every real style sheet back byte for byte; one rule
// edited through the document changes only that rule's text, in the file's own line breaks; one
// removed takes only its own text; every comment outside the rule stays.
TEST_F(StyleSheetDocumentTest, RealStyleSheetsKeepEverythingButTheEditedOrRemovedRule)
{
    const QDir frameworks(dataPath("frameworks"));
    QStringList files;
    for (const QString &name : frameworks.entryList({ S("*.css") }, QDir::Files))
        files << frameworks.filePath(name);
    ASSERT_GE(files.size(), 8); // bootstrap.min.css and bulma.min.css among them
    files << dataPath("stylesheet/three.css");
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readBytes(file);
        const QString copy = write(name, bytes);
        StyleSheetDocument sheet;
        ASSERT_FALSE(sheet.load(copy).failed());
        ASSERT_GE(sheet.entryCount(), 1);
        ASSERT_FALSE(sheet.save(copy).failed());
        EXPECT_EQ(readBytes(copy), bytes);

        // The first rule the editor composes, with a new definition.
        qsizetype index = 0;
        while (index < sheet.entryCount()
               && sheet.sheetText().entries[std::size_t(index)].kind != SheetEntry::Rule)
            ++index;
        ASSERT_LT(index, sheet.entryCount());
        const SheetEntry entry = sheet.sheetText().entries[std::size_t(index)];
        const QString shown = sheet.text();
        const auto inFile = [&bytes](QString text) {
            if (!bytes.contains('\r'))
                text.replace(S("\r\n"), S("\n"));
            return text.toUtf8();
        };
        sheet.editEntry(index, sheet.entryAt(index)->StyleName(), S("{ color: #123456; }"),
                        sheet.entryAt(index)->Comment());
        ASSERT_FALSE(sheet.save(copy).failed());
        const QByteArray edited = readBytes(copy);
        // Before the rule's text and after it nothing differs; the rule is composed in the file's
        // line breaks.
        const QByteArray head = inFile(shown.left(entry.start));
        const QByteArray tail = inFile(shown.mid(entry.end));
        EXPECT_TRUE(edited.startsWith(head));
        EXPECT_TRUE(edited.endsWith(tail));
        ASSERT_GE(edited.size(), head.size() + tail.size());
        const QByteArray rule = edited.mid(head.size(), edited.size() - head.size() - tail.size());
        EXPECT_TRUE(rule.contains("color: #123456"));
        EXPECT_EQ(rule.contains('\r'), bytes.contains('\r'));
        // Every comment outside the rule is still there, in its place.
        EXPECT_EQ(commentsOf(QString::fromUtf8(edited)),
                  commentsOf(QString::fromUtf8(head)) + commentsOf(QString::fromUtf8(rule))
                      + commentsOf(QString::fromUtf8(tail)));
        EXPECT_EQ(commentsOf(QString::fromUtf8(head) + QString::fromUtf8(tail)).size()
                      + commentsOf(shown.mid(entry.start, entry.end - entry.start)).size(),
                  commentsOf(QString::fromUtf8(bytes)).size());

        // Removed: only the rule's text goes (with its line when it stood alone on it).
        ASSERT_TRUE(writeBytes(copy, bytes));
        ASSERT_FALSE(sheet.load(copy).failed());
        sheet.removeEntry(index);
        ASSERT_FALSE(sheet.save(copy).failed());
        const QString removed = QString::fromUtf8(readBytes(copy));
        const QString before = QString::fromUtf8(inFile(shown));
        // What is left is the text before with one stretch taken out. Where the rule begins with
        // what follows it, the two texts agree past its start: the stretch starts at the rule at
        // the latest.
        const qsizetype ruleStart = QString::fromUtf8(inFile(shown.left(entry.start))).size();
        const qsizetype kept = std::min(commonStart(before, removed), ruleStart);
        const qsizetype goneSize = before.size() - removed.size();
        ASSERT_GE(goneSize, 0);
        EXPECT_EQ(before.left(kept) + before.mid(kept + goneSize), removed);
        const QString gone = before.mid(kept, goneSize);
        EXPECT_EQ(commentsOf(removed).size(), commentsOf(before).size() - commentsOf(gone).size());
        EXPECT_EQ(sheet.entryCount(), qsizetype(StyleSheetText::Read(before).entries.size()) - 1);
    }
}

TEST_F(StyleSheetDocumentTest, AnLfFileStaysLfAndKeepsItsCommentsAndMissingLastLineBreak)
{
    const QByteArray bytes =
        "/* licence */\n@charset \"utf-8\";\n\nA { color: red; } /* a */\n\n/* between */\n"
        "B { color: blue; /*rtl:ignore*/ }\n/* end */";
    const QString file = write(S("lf.css"), bytes);
    ASSERT_FALSE(document.load(file).failed());
    EXPECT_EQ(document.lineBreaks(), LineBreakStyle::Lf);
    EXPECT_EQ(document.text(), crlf(QString::fromUtf8(bytes)));
    ASSERT_EQ(document.entryCount(), 3);
    document.editEntry(1, S("A"), S("{ color: green; }"), document.entryAt(1)->Comment());
    ASSERT_FALSE(document.save(file).failed());
    const QByteArray saved = readBytes(file);
    EXPECT_FALSE(saved.contains('\r'));
    EXPECT_TRUE(saved.startsWith("/* licence */\n@charset \"utf-8\";\n\nA\n"));
    EXPECT_TRUE(saved.endsWith(" /* a */\n\n/* between */\nB { color: blue; /*rtl:ignore*/ }\n/* end */"));
    EXPECT_TRUE(saved.contains("green"));
}

// The faults of the old whole-file rewrite, each as a file, one change through the document and the
// bytes a save writes now. The old result is noted with each case.
TEST_F(StyleSheetDocumentTest, ASaveChangesOnlyWhatTheUserChanged)
{
    const struct Case {
        const char *what;
        const char *file;
        std::function<void(StyleSheetDocument &)> change;
        const char *saved;
    } cases[] = {
        { // old: every line differed, a STYLE wrapper and CR LF were added, the licence moved behind
          // @charset
          "a bare CSS file keeps its form, its licence first and its LF line breaks",
          "@charset \"UTF-8\";\n/*! licence */\n.btn{color:#fff}\n.btn-primary{color:#fff}\n",
          [](StyleSheetDocument &d) { d.editEntry(2, S(".btn-primary"), S("{ color: navy; }"), QString()); },
          "@charset \"UTF-8\";\n/*! licence */\n.btn{color:#fff}\n.btn-primary\n{\t\t\n\t\tcolor: "
          "navy;\n\t\t}\n" },
        { // old: only one comment between two rules survived
          "every comment between the rules stays",
          "A { a: 1 }\n/* one */\n/* two */\n/* three */\nB { b: 2 }\n",
          [](StyleSheetDocument &d) { d.renameEntry(1, S("b")); },
          "A { a: 1 }\n/* one */\n/* two */\n/* three */\nb { b: 2 }\n" },
        { // old: "/*rtl:ignore*/" became "/*rtl: ignore*/"
          "a comment inside a definition stays as written", "A { left: 0 /*rtl:ignore*/ }\r\nB { c: d }\r\n",
          [](StyleSheetDocument &d) { d.removeEntry(1); }, "A { left: 0 /*rtl:ignore*/ }\r\n" },
        { // old: B and C were dropped without a message
          "text after an unclosed comment is kept", "A { color: red } /* oops\nB { color: blue }\nC { x: y }",
          [](StyleSheetDocument &d) { d.renameEntry(0, S("a")); },
          "a { color: red } /* oops\nB { color: blue }\nC { x: y }" },
        { // old: the page was cut down to its STYLE block
          "a page keeps everything around its STYLE block",
          "<html><head><title>t</title>\n<STYLE>\n<!--\nP { a: b "
          "}\n-->\n</STYLE></head><body>x</body></html>\n",
          [](StyleSheetDocument &d) { d.renameEntry(0, S("P.x")); },
          "<html><head><title>t</title>\n<STYLE>\n<!--\nP.x { a: b "
          "}\n-->\n</STYLE></head><body>x</body></html>\n" },
        { // old: every definition was composed again
          "a save without a change writes the same bytes", "A{a:1}\r\n\r\n  B { b : 2 ; }/*x*/",
          [](StyleSheetDocument &) {}, "A{a:1}\r\n\r\n  B { b : 2 ; }/*x*/" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = write(S("case.css"), c.file);
        ASSERT_FALSE(document.load(file).failed());
        document.setFormatStyle(1);
        c.change(document);
        ASSERT_FALSE(document.save(file).failed());
        EXPECT_EQ(readBytes(file), QByteArray(c.saved));
    }
}

// Text the reader could not cut into entries stays in the text, listed as one entry, saved unchanged.
TEST_F(StyleSheetDocumentTest, UnreadTextIsKeptAndSavedUnchanged)
{
    const QByteArray bytes = "A { color: red }\n/* oops\nB { color: blue }\nC { color: green }\n";
    const QString file = write(S("unclosed.css"), bytes);
    ASSERT_FALSE(document.load(file).failed());
    ASSERT_EQ(document.entryCount(), 2);
    EXPECT_EQ(document.sheetText().entries[1].kind, SheetEntry::Unread);
    document.renameEntry(0, S("a"));
    ASSERT_FALSE(document.save(file).failed());
    EXPECT_EQ(readBytes(file),
              QByteArray("a { color: red }\n/* oops\nB { color: blue }\nC { color: green }\n"));

    // An unclosed brace: the rest is kept, and the message names its line.
    const QString brace = write(S("brace.css"), "A { color: red }\nB { color: blue\nC { color: green }\n");
    prompts.messages.clear();
    ASSERT_FALSE(document.load(brace).failed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(S("line 2")));
    ASSERT_FALSE(document.save(brace).failed());
    EXPECT_EQ(readBytes(brace), QByteArray("A { color: red }\nB { color: blue\nC { color: green }\n"));
}

TEST_F(StyleSheetDocumentTest, ReformatAllEntriesIsOneStep)
{
    const QString file = write(S("tight.css"),
                               "/* top */\nA{color:red}\n\n/* b */\nB{color:blue;font-size:9pt}\n");
    ASSERT_FALSE(document.load(file).failed());
    const QString before = document.text();
    document.setFormatStyle(1);
    document.reformatAll();
    EXPECT_EQ(document.undoStack().count(), 1);
    EXPECT_EQ(document.undoStack().undoText(), S("Reformat all entries"));
    EXPECT_NE(document.text(), before);
    EXPECT_TRUE(document.text().startsWith(S("/* top */\r\nA\r\n")));
    EXPECT_TRUE(document.text().contains(S("\r\n\r\n/* b */\r\nB\r\n")));
    EXPECT_EQ(document.entryCount(), 2);
    document.undoStack().undo();
    EXPECT_EQ(document.text(), before);
}

// "File validation": never for a file named as a style sheet; at most once per file in a session;
// it names the file. No keeps the whole text as one entry, saved unchanged.
TEST_F(StyleSheetDocumentTest, FileValidationIsAskedOncePerFileAndNamesIt)
{
    const QByteArray bytes = "P { color: red; }\nH1 { color: blue; }\n";
    const QString css = write(S("bare.css"), bytes);
    const QString txt = write(S("bare.txt"), bytes);
    prompts.messages.clear();
    ASSERT_FALSE(document.load(css).failed());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(document.entryCount(), 2);

    prompts.planAnswer(PromptAnswer::No);
    ASSERT_FALSE(document.load(txt).failed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, S("File validation"));
    EXPECT_TRUE(prompts.messages[0].text.endsWith(S("\r\nbare.txt")));
    ASSERT_EQ(document.entryCount(), 1);
    EXPECT_EQ(document.sheetText().entries[0].kind, SheetEntry::Unread);
    document.newEntry(S("EM"), S("{ color: navy; }"), S(""));
    ASSERT_FALSE(document.save(txt).failed());
    // The new entry stands before the text kept as read, which may end inside a comment or a block.
    EXPECT_TRUE(readBytes(txt).endsWith(bytes));
    EXPECT_TRUE(readBytes(txt).startsWith("EM\n{"));
    EXPECT_FALSE(readBytes(txt).contains('\r'));

    // Read again (in another window too): not asked again.
    StyleSheetDocument other;
    ASSERT_FALSE(other.load(txt).failed());
    ASSERT_FALSE(document.load(txt).failed());
    EXPECT_EQ(prompts.messages.size(), 1u);
}

// The style sheets a page links to are read as the style sheet window reads them (before: every plain
// CSS file a page linked was questioned, without its name, each time the page was opened).
TEST_F(StyleSheetDocumentTest, LinkedStyleSheetsAreReadAsTheWindowReadsThem)
{
    const QByteArray bytes = "P { color: red; }\n@media print { P { color: black } }\nH1 { color: blue; }\n";
    const QString css = write(S("linked.css"), bytes);
    const QString txt = write(S("linked.txt"), bytes);
    const StyleSheetLoader load = LinkedStyleSheetLoader(nullptr);
    std::vector<StyleSheetEntry> entries;
    prompts.messages.clear();
    ASSERT_TRUE(load(css, entries));
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, S("P"));
    EXPECT_EQ(entries[0].definition, S("{ color: red; }"));
    EXPECT_EQ(entries[2].name, S("H1"));

    // Another name: asked once, naming the file; No gives no entries.
    prompts.planAnswer(PromptAnswer::No);
    ASSERT_TRUE(load(txt, entries));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.endsWith(S("linked.txt")));
    EXPECT_TRUE(entries.empty());
    ASSERT_TRUE(load(txt, entries));
    EXPECT_EQ(prompts.messages.size(), 1u);

    // A file that cannot be read is reported and gives false.
    EXPECT_FALSE(load(dir.filePath(S("missing.css")), entries));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].title.startsWith(S("Error # ")));
}

// The entry editor writes the declarations in the order the user arranged them: a definition that
// differs from its composition in the layout of now by that order alone keeps it; any other is
// composed (before: every edit came back in Corvanel's order of declarations).
TEST_F(StyleSheetDocumentTest, AnEditedDefinitionKeepsTheOrderTheUserArrangedItsDeclarationsIn)
{
    document.setFormatStyle(3);
    struct Case {
        const char *given;
        const char *written;
    } cases[] = {
        { "{ text-decoration: underline; font-size: 20pt; --gap: 1px;}",
          "{ text-decoration: underline; font-size: 20pt; --gap: 1px;}" },
        { "{ text-decoration: underline; font-size: 20pt }",
          "{ font-size: 20pt; text-decoration: underline;}" },
        { "{  color: red;   font-size: 2pt;}", "{ font-size: 2pt; color: red;}" },
    };
    for (const Case &c : cases) {
        document.editEntry(1, S("H1"), S(c.given), QString());
        EXPECT_EQ(document.entryAt(1)->StyleText(), S(c.written)) << c.given;
    }
}
