#include "document/StyleSheetDocument.h"
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"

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
    bool textChanged = false;

    bool operator==(const Snapshot &o) const
    {
        return text == o.text && header == o.header && entries == o.entries && textChanged == o.textChanged;
    }
    bool operator!=(const Snapshot &o) const { return !(*this == o); }
};

void PrintTo(const Snapshot &s, std::ostream *os)
{
    *os << "header " << s.header.toStdString() << ", entries " << s.entries.join(S(" | ")).toStdString()
        << (s.textChanged ? ", text changed" : "") << ", text:\n"
        << s.text.toStdString();
}

Snapshot snapshot(const StyleSheetDocument &document)
{
    Snapshot s { document.text(), document.header(), {}, document.isTextChanged() };
    for (const colStyles::Entry &entry : document.entries())
        s.entries << entry->StyleName() + QLatin1Char('|') + entry->StyleText() + QLatin1Char('|')
                + entry->Comment();
    return s;
}

class StyleSheetDocumentTest : public ::testing::Test {
protected:
    StyleSheetDocumentTest()
    {
        path = dir.filePath(S("sheet.css"));
        QFile::copy(dataPath("stylesheet/three.css"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        document.setCompositionOptions(&options);
        EXPECT_FALSE(document.load(path).failed());
    }

    // Types at the end of the text, as the text pane reports it.
    void typeAtEnd(const QString &text) { document.typeText({ document.text().size(), QString(), text }); }

    InstalledFakePrompts prompts;
    QTemporaryDir dir;
    QString path;
    CompositionOptions options;
    StyleSheetDocument document;
};

} // namespace

TEST_F(StyleSheetDocumentTest, LoadingReadsEntriesAndComposesTheTextWithoutHistory)
{
    EXPECT_EQ(document.entryCount(), 4);
    EXPECT_EQ(document.text(), document.composedText());
    EXPECT_FALSE(document.isTextChanged());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.undoStack().count(), 0);
    EXPECT_EQ(document.fileName(), path);
    EXPECT_EQ(document.lineBreaks(), LineBreakStyle::CrLf);

    // A file that cannot be read changes nothing.
    const Snapshot before = snapshot(document);
    EXPECT_TRUE(document.load(dir.filePath(S("missing.css"))).failed());
    EXPECT_EQ(snapshot(document), before);
    EXPECT_EQ(document.fileName(), path);
}

// Every step: undoing it gives back exactly the state before, redoing it exactly the state after.
TEST_F(StyleSheetDocumentTest, EveryStepUndoneAndRedoneRestoresTextEntriesAndHeader)
{
    const struct Case {
        const char *label;
        std::function<void(StyleSheetDocument &)> act;
    } cases[] = {
        { "Edit H1",
          [](StyleSheetDocument &d) { d.editEntry(1, S("H2"), S("{ color: green;}"), S("new")); } },
        { "Remove P", [](StyleSheetDocument &d) { d.removeEntry(2); } },
        { "Rename P to p", [](StyleSheetDocument &d) { d.renameEntry(2, S("p")); } },
        { "New style .note",
          [](StyleSheetDocument &d) { d.newEntry(S(".note"), S("{ color: red;}"), S("")); } },
        { "Change style sheet header",
          [](StyleSheetDocument &d) { d.changeHeader(S("<style type=\"text/css\" title=\"T\">")); } },
        { "Typing",
          [](StyleSheetDocument &d) {
              d.typeText({ 5, S(""), S("x") });
          } },
        { "Typing",
          [](StyleSheetDocument &d) {
              d.typeText({ 2, d.text().mid(2, 30), S("") });
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(document.load(path).failed());
        // Options changed between the steps do not change what undoing and redoing give back.
        options = CompositionOptions();
        const Snapshot before = snapshot(document);
        c.act(document);
        const Snapshot after = snapshot(document);
        ASSERT_NE(after, before);
        ASSERT_EQ(document.undoStack().count(), 1);
        EXPECT_EQ(document.undoStack().undoText(), QString::fromUtf8(c.label));
        if (QString::fromUtf8(c.label) != S("Typing")) {
            EXPECT_EQ(after.text, document.composedText());
            EXPECT_FALSE(after.textChanged);
        }
        EXPECT_TRUE(document.isModified());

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
    // Each text change turns the text before into the text after.
    const TextChange last = text.last().at(0).value<TextChange>();
    EXPECT_EQ(last.inserted, document.text());

    // An index outside the entries is no step.
    document.editEntry(9, S("X"), S("{ }"), S(""));
    document.removeEntry(-1);
    document.renameEntry(4, S("X"));
    EXPECT_EQ(document.undoStack().count(), 2); // the rename and the header; the removal was undone
}

// Typing, then an entry edit (which reads the typed text into the entries first), then Undo twice:
// the text and the entries before the typing.
TEST_F(StyleSheetDocumentTest, TypingAndStepsInterleaveInOneHistory)
{
    const Snapshot start = snapshot(document);
    const QString typed = S("\tEM\r\n\t{ color: navy; }\r\n\r\n");
    const qsizetype at = document.text().indexOf(S("-->"));
    for (const QChar c : typed)
        document.typeText({ at + document.text().size() - start.text.size(), QString(), QString(c) });
    const Snapshot afterTyping = snapshot(document);
    EXPECT_TRUE(afterTyping.textChanged);
    EXPECT_EQ(afterTyping.entries, start.entries);
    // Typing merges between line breaks: "\tEM", four breaks of two characters, the definition.
    const int typingSteps = document.undoStack().count();
    EXPECT_EQ(typingSteps, 8);

    // The list is used: the typed entry is read in, outside the history.
    document.rebuildEntriesFromText();
    EXPECT_EQ(document.entryCount(), 5);
    const Snapshot rebuilt = snapshot(document);
    document.editEntry(4, S("EM"), S("{ color: teal;}"), QString());
    EXPECT_EQ(document.undoStack().count(), typingSteps + 1);

    document.undoStack().undo(); // the edit
    EXPECT_EQ(snapshot(document), rebuilt);
    while (document.undoStack().canUndo())
        document.undoStack().undo(); // the typing
    EXPECT_EQ(snapshot(document), start);
    EXPECT_FALSE(document.isModified());

    // Redone, the typing comes back as typed; the entries are read from it when next used.
    while (document.undoStack().index() < typingSteps)
        document.undoStack().redo();
    EXPECT_EQ(snapshot(document), afterTyping);
    document.rebuildEntriesFromText();
    EXPECT_EQ(snapshot(document), rebuilt);
    document.undoStack().redo();
    EXPECT_TRUE(document.text().contains(S("teal")));
}

TEST_F(StyleSheetDocumentTest, SavingMarksTheCleanStateThatUndoAndRedoReturnTo)
{
    QSignalSpy modified(&document, &Document::modifiedChanged);
    document.renameEntry(0, S("HTML"));
    document.removeEntry(2);
    ASSERT_FALSE(document.saveEntries(path).failed());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(QString::fromUtf8(readBytes(path)), document.composedText() + S("\r\n"));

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
    ASSERT_FALSE(document.saveText(path).failed());
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(readBytes(path).endsWith("</style>\r\n \r\n"));
    document.undoStack().undo();
    EXPECT_TRUE(document.isModified());
    document.undoStack().redo();
    EXPECT_FALSE(document.isModified());
}

TEST_F(StyleSheetDocumentTest, AFailedSaveLeavesTheDocumentModifiedAndTheFileAsItWas)
{
    document.removeEntry(0);
    const QString elsewhere = dir.filePath(S("no/such/folder/x.css"));
    EXPECT_TRUE(document.saveEntries(elsewhere).failed());
    EXPECT_TRUE(document.saveText(elsewhere).failed());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.fileName(), path);
}

// The text differs from the entries' composed text: saving the entries reads the text first.
TEST_F(StyleSheetDocumentTest, SavingTheEntriesReadsChangedTextFirst)
{
    document.typeText({ document.text().indexOf(S("-->")), QString(), S("EM { color: red; }\r\n") });
    EXPECT_EQ(document.entryCount(), 4);
    ASSERT_FALSE(document.saveEntries(path).failed());
    EXPECT_EQ(document.entryCount(), 5);
    EXPECT_TRUE(QString::fromUtf8(readBytes(path)).contains(S("\tEM\r\n")));
    // Undoing the typing also undoes its reading.
    document.undoStack().undo();
    EXPECT_EQ(document.entryCount(), 4);
    EXPECT_EQ(document.text(), document.composedText());
}

TEST_F(StyleSheetDocumentTest, NewAndReadFromTextStartWithoutHistory)
{
    document.removeEntry(0);
    document.startNew();
    EXPECT_EQ(document.entryCount(), 0);
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.undoStack().count(), 0);
    EXPECT_EQ(document.header(), clsStyleFile::DefaultHeader());

    document.readFromText(S("<STYLE>\n<!--\nA { color: red; }\n-->\n</STYLE>"));
    EXPECT_EQ(document.entryCount(), 1);
    EXPECT_EQ(document.lineBreaks(), LineBreakStyle::Lf);
    EXPECT_EQ(document.text(), document.composedText());
    document.readFromText(QString()); // nothing
    EXPECT_EQ(document.entryCount(), 1);
}
