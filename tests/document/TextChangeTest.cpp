/*
 * Checks how text changes are built, applied and grouped into undo steps, and how a document tells
 * that it is modified. The first two tests build a TextChange, either from a position and a count
 * of units or by comparing two texts. The next two drive a QUndoStack through History, which edits
 * its text first and then pushes a command for the edit. The last test lets the push itself make
 * the edit and follows the signals of a Document.
 */
#include "document/TextChange.h"
#include "document/Document.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// A text with a history, as a document keeps one.
struct History {
    // The commands on the stack keep the address of this struct, so a History must not be copied
    // or moved. The text is declared first and so outlives the stack.
    QString text;
    QUndoStack stack;

    // The text is edited before the push, but QUndoStack::push runs redo() at once. The final true
    // marks the change as already made; otherwise typing "a" would give "aa".
    void typed(qsizetype position, const QString &removed, const QString &inserted)
    {
        const TextChange change { position, removed, inserted };
        change.applyTo(text);
        stack.push(new TextChangeCommand(QStringLiteral("Typing"), apply(), change, true));
    }
    TextChangeCommand::Apply apply()
    {
        // Undo and redo come through here. The check catches a change replayed against a text that
        // no longer holds what it removes.
        return [this](const TextChange &c) {
            ASSERT_EQ(text.mid(c.position, c.removed.size()), c.removed);
            c.applyTo(text);
        };
    }
};

} // namespace

TEST(TextChange, FromBoxCountsCrLfAsOneUnit)
{
    // The position counts characters and only the length counts units: position 6 is the last CR,
    // so five units from there are cut to the one CRLF left.
    const QString before = QStringLiteral("ab\r\ncd\r\n");
    struct Case {
        qsizetype position, units;
        const char *removed;
    } cases[] = {
        { 0, 0, "" },       { 1, 2, "b\r\n" }, { 2, 1, "\r\n" },
        { 2, 3, "\r\ncd" }, { 6, 5, "\r\n" }, // past the end: clamped
        { 9, 1, "" }, // position past the end
    };
    for (const Case &c : cases) {
        const TextChange change = TextChangeFromBox(before, c.position, c.units, QStringLiteral("x"));
        EXPECT_EQ(change.removed, QLatin1String(c.removed)) << c.position << " " << c.units;
    }
    // A lone CR or LF is one unit like any character.
    EXPECT_EQ(TextChangeFromBox(QStringLiteral("a\rb\nc"), 1, 2, QString()).removed, QStringLiteral("\rb"));
}

// The change between two texts is the part between their common start and end; applied to the
// first it gives the second, also where the two agree across the changed part.
TEST(TextChange, BetweenTwoTextsTakesTheirCommonStartAndEnd)
{
    // Start and end may not overlap: for "aaa" and "aaaa" the common start takes three characters,
    // which leaves no common end, so the "a" goes in at 3.
    const struct {
        const char *before, *after;
        qsizetype position;
        const char *removed, *inserted;
    } cases[] = {
        { "abc", "abc", 3, "", "" },         { "a { x }", "a { yx }", 4, "", "y" },
        { "one two", "one", 3, " two", "" }, { "aaa", "aaaa", 3, "", "a" },
        { "", "new", 0, "", "new" },
    };
    for (const auto &c : cases) {
        const QString before = QString::fromLatin1(c.before), after = QString::fromLatin1(c.after);
        const TextChange change = TextChange::between(before, after);
        EXPECT_EQ(change.position, c.position) << c.before;
        EXPECT_EQ(change.removed, QString::fromLatin1(c.removed)) << c.before;
        EXPECT_EQ(change.inserted, QString::fromLatin1(c.inserted)) << c.before;
        QString text = before;
        change.applyTo(text);
        EXPECT_EQ(text, after);
    }
}

TEST(TextChange, TypingMergesUntilALineBreakOrAJump)
{
    History h;
    for (const char *c : { "a", "b", "c" })
        h.typed(h.text.size(), QString(), QLatin1String(c));
    h.typed(h.text.size(), QString(), QStringLiteral("\r\n"));
    h.typed(h.text.size(), QString(), QStringLiteral("d"));
    h.typed(0, QString(), QStringLiteral("z")); // the caret jumped
    EXPECT_EQ(h.text, QStringLiteral("zabc\r\nd"));
    // The steps are "abc", the line break, "d" and "z": a line break merges neither with the text
    // before it nor with the text after it.
    EXPECT_EQ(h.stack.count(), 4);
    h.stack.undo();
    EXPECT_EQ(h.text, QStringLiteral("abc\r\nd"));
    h.stack.undo();
    h.stack.undo();
    EXPECT_EQ(h.text, QStringLiteral("abc"));
    h.stack.undo();
    EXPECT_EQ(h.text, QString());
    while (h.stack.canRedo())
        h.stack.redo();
    EXPECT_EQ(h.text, QStringLiteral("zabc\r\nd"));
}

TEST(TextChange, BackspaceAndDeleteMerge)
{
    History h;
    h.text = QStringLiteral("hello world");
    h.typed(4, QStringLiteral("o"), QString()); // Backspace after "hello"
    // Backspace removes just before the last removal (3 + 1 = 4), and Delete removes at the same
    // position; both join the first step.
    h.typed(3, QStringLiteral("l"), QString());
    h.typed(3, QStringLiteral(" "), QString()); // Delete at the same place
    EXPECT_EQ(h.text, QStringLiteral("helworld"));
    EXPECT_EQ(h.stack.count(), 1);
    h.stack.undo();
    EXPECT_EQ(h.text, QStringLiteral("hello world"));
    // A replaced selection is a step of its own.
    h.typed(0, QStringLiteral("hello"), QStringLiteral("Hi"));
    // This follows directly on "Hi" and still does not merge. The push before it dropped the
    // undone removal, so two steps remain.
    h.typed(2, QString(), QStringLiteral("!"));
    EXPECT_EQ(h.stack.count(), 2);
}

TEST(Document, ModifiedFollowsTheCleanState)
{
    Document doc;
    QSignalSpy modified(&doc, &Document::modifiedChanged);
    QString text;
    auto apply = [&text](const TextChange &c) { c.applyTo(text); };
    EXPECT_FALSE(doc.isModified());
    // With false the command is not yet applied, so the push puts the text in.
    doc.undoStack().push(
        new TextChangeCommand(QStringLiteral("Typing"), apply, { 0, {}, QStringLiteral("a\r\n") }, false));
    EXPECT_TRUE(doc.isModified());
    doc.setClean(); // saved
    EXPECT_FALSE(doc.isModified());
    doc.undoStack().undo(); // past the save
    EXPECT_TRUE(doc.isModified());
    doc.undoStack().redo(); // back to it
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(text, QStringLiteral("a\r\n"));
    // The stack stands at its clean state here, so the modified state must come from outside the
    // history.
    doc.setModifiedWithoutHistory();
    EXPECT_TRUE(doc.isModified());
    // One signal for each turn: push, save, undo, redo and the change without history. The test
    // stops here on a wrong count, since at() needs the entries.
    ASSERT_EQ(modified.count(), 5);
    EXPECT_EQ(modified.at(0).at(0).toBool(), true);
    EXPECT_EQ(modified.at(1).at(0).toBool(), false);

    QSignalSpy renamed(&doc, &Document::fileNameChanged);
    doc.setFileName(QStringLiteral("/tmp/a.css"));
    doc.setFileName(QStringLiteral("/tmp/a.css"));
    EXPECT_EQ(renamed.count(), 1);
}
