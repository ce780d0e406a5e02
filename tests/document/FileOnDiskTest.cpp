// The file on disk while a document is open, for both kinds of document: a change by another
// program is read again or asked about (once), a deletion is told once, a save asks before it
// overwrites an outside change or changes the encoding, and the encodings a byte-order mark
// announces are written back the same.

#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "document/HtmlDocument.h"
#include "document/StyleSheetDocument.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvanel;
using corvanel::test::readBytes;
using corvanel::test::S;
using corvanel::test::writeBytes;

namespace {

// The two documents behind one face: what these tests need of them.
struct SheetKind {
    using DocumentType = StyleSheetDocument;
    static constexpr const char *FileName = "site.css";
    // A style sheet without entries, which the text pane shows as the file holds it.
    static QByteArray Contents(const char *word)
    {
        // The lines end in CRLF and so does the last one, because
        // AFileDeletedOutsideIsToldOnceAndTheDocumentBecomesModified compares a saved file with
        // these bytes exactly.
        return QByteArray("<STYLE>\r\n<!--\r\n/* ") + word + " */\r\n-->\r\n</STYLE>\r\n";
    }
    static std::unique_ptr<StyleSheetDocument> Make() { return std::make_unique<StyleSheetDocument>(); }
    static IoError Load(StyleSheetDocument &d, const QString &path) { return d.load(path); }
    static IoError Save(StyleSheetDocument &d, const QString &path, const SaveQuestions &ask)
    {
        return d.save(path, ask);
    }
    static QString Text(const StyleSheetDocument &d) { return d.text(); }
    // Position 0, nothing removed, the text inserted: typed text lands at the very start, which is
    // why the tests can check a saved file with startsWith.
    static void Type(StyleSheetDocument &d, const QString &text) { d.typeText({ 0, QString(), text }); }
};

// Shares no base class with SheetKind. The fixture reaches both only through the template
// parameter, so a member added or renamed in one must be matched in the other, or the typed tests
// stop compiling.
struct PageKind {
    using DocumentType = HtmlDocument;
    static constexpr const char *FileName = "page.html";
    static QByteArray Contents(const char *word) { return QByteArray("<P>") + word + "</P>\r\n"; }
    static std::unique_ptr<HtmlDocument> Make()
    {
        // The style sheet reader handed over reports failure for each path, so no style sheet on
        // disk plays a part in these tests.
        return std::make_unique<HtmlDocument>(
            [](const QString &, std::vector<StyleSheetEntry> &) { return false; });
    }
    static IoError Load(HtmlDocument &d, const QString &path) { return d.load(path); }
    static IoError Save(HtmlDocument &d, const QString &path, const SaveQuestions &ask)
    {
        return d.save(path, ask);
    }
    static QString Text(const HtmlDocument &d) { return d.text(); }
    static void Type(HtmlDocument &d, const QString &text) { d.typed({ 0, QString(), text }); }
};

// Questions answered as planned, and counted.
struct Answers {
    // Both answers start as No, so a test that expects no question also gets a cancelled save if
    // one is asked after all.
    bool overwrite = false;
    bool utf8 = false;
    int overwriteAsked = 0;
    int utf8Asked = 0;
    QString character;

    // The callbacks hold a pointer to this object and read the answer only when called. The object
    // must therefore outlive the save and stay where it is, and an answer changed between two
    // saves takes effect.
    SaveQuestions questions()
    {
        SaveQuestions ask;
        ask.overwriteChangedFile = [this](const QString &) {
            ++overwriteAsked;
            return overwrite;
        };
        ask.writeUtf8 = [this](TextEncoding, const QString &c) {
            ++utf8Asked;
            // Keeps the character the question names, so that a test can check which one was
            // reported as not fitting the encoding.
            character = c;
            return utf8;
        };
        return ask;
    }
};

template <typename Kind>
class FileOnDisk : public ::testing::Test {
protected:
    // Members are built before this body runs, so the document exists and the fake prompts are in
    // place before the first load. EXPECT is used because GoogleTest's ASSERT macros return from
    // the function, which a constructor does not allow.
    FileOnDisk()
    {
        path = dir.filePath(QLatin1String(Kind::FileName));
        EXPECT_TRUE(writeBytes(path, Kind::Contents("old")));
        EXPECT_FALSE(Kind::Load(*document, path).failed());
        // The tests look at the disk themselves; one test leaves it to the watcher.
        document->setWatching(false);
    }
    // The body runs before the members are destroyed, so planned answers that a test left unused
    // are gone by the time the document and the prompts are torn down.
    ~FileOnDisk() override { prompts.answers.clear(); }

    QString text() const { return Kind::Text(*document); }
    // The document shows the file's text that holds the word.
    bool shows(const char *word) const
    {
        // Both sides are trimmed, so outer blanks and the final line break do not count, while
        // line breaks inside must match. The expected bytes are decoded as UTF-8, so the word must
        // be valid UTF-8; the Windows-1252 test compares bytes instead.
        const QString wanted = QString::fromUtf8(Kind::Contents(word)).trimmed();
        return text().trimmed() == wanted;
    }
    // Another program writes the file.
    void writeOutside(const char *word) { ASSERT_TRUE(writeBytes(path, Kind::Contents(word))); }

    // Declared first so that it is built before the document and destroyed after it. Moving it
    // below the document would leave the document's construction and destruction without the fake
    // prompts.
    test::InstalledFakePrompts prompts;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<typename Kind::DocumentType> document = Kind::Make();
};

using Kinds = ::testing::Types<SheetKind, PageKind>;
class KindNames {
public:
    template <typename T>
    static std::string GetName(int)
    {
        // Whatever is not SheetKind is called Page, so a third kind in the list needs a case of
        // its own here to be told apart in the test output.
        return std::is_same_v<T, SheetKind> ? "StyleSheet" : "Page";
    }
};
TYPED_TEST_SUITE(FileOnDisk, Kinds, KindNames);

// With watching off, checkFileOnDisk is called by hand, which makes the moment of the look certain
// and needs no event loop.
TYPED_TEST(FileOnDisk, AnOutsideChangeWithoutUnsavedChangesIsReadAgainAsOneUndoableStep)
{
    QSignalSpy reloaded(this->document.get(), &Document::reloadedFromDisk);
    this->writeOutside("new, longer");
    this->document->checkFileOnDisk();
    EXPECT_TRUE(this->prompts.messages.empty());
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_TRUE(this->shows("new, longer"));
    EXPECT_FALSE(this->document->isModified());
    EXPECT_EQ(this->document->undoStack().undoText(), S("Reload from disk"));

    // Seen once: looking again reads nothing.
    this->document->checkFileOnDisk();
    EXPECT_EQ(reloaded.count(), 1);
    // Loading leaves no history, so the reload is the only step on the stack, and the second look
    // must not have pushed another.
    EXPECT_EQ(this->document->undoStack().count(), 1);

    // Undo brings the text read before back; it is then not what the file holds.
    this->document->undoStack().undo();
    EXPECT_TRUE(this->shows("old"));
    EXPECT_TRUE(this->document->isModified());
    this->document->undoStack().redo();
    EXPECT_TRUE(this->shows("new, longer"));
    EXPECT_FALSE(this->document->isModified());
}

TYPED_TEST(FileOnDisk, AnOutsideChangeWithUnsavedChangesAsksOnceToReloadOrKeep)
{
    // Both rounds use the same document and file. The second one loads "theirs", which the first
    // round left on disk, and so begins with a clean document again.
    for (const PromptAnswer answer : { PromptAnswer::Yes, PromptAnswer::No }) {
        SCOPED_TRACE(answer == PromptAnswer::Yes ? "reload" : "keep");
        ASSERT_FALSE(TypeParam::Load(*this->document, this->path).failed());
        TypeParam::Type(*this->document, S("mine "));
        const QString mine = this->text();
        // Forgets the message of the round before, so that the count of one below holds for each
        // round.
        this->prompts.messages.clear();
        this->prompts.planAnswer(answer);
        // In the second round the file goes from "theirs" to "THEIRS", which has the same length:
        // a check that compared only file sizes would miss this change.
        this->writeOutside(answer == PromptAnswer::Yes ? "theirs" : "THEIRS");
        this->document->checkFileOnDisk();
        ASSERT_EQ(this->prompts.messages.size(), 1u);
        EXPECT_EQ(this->prompts.messages[0].title, S("File changed on disk"));
        EXPECT_TRUE(this->prompts.messages[0].text.contains(this->path));
        EXPECT_EQ(this->prompts.messages[0].buttons, PromptButtons::YesNo);
        if (answer == PromptAnswer::Yes) {
            EXPECT_TRUE(this->shows("theirs"));
            EXPECT_FALSE(this->document->isModified());
            // The reload is a step on top of the typing rather than a fresh start, so choosing it
            // by mistake loses nothing.
            this->document->undoStack().undo(); // the user's text comes back
            EXPECT_EQ(this->text(), mine);
        } else {
            EXPECT_EQ(this->text(), mine);
            EXPECT_TRUE(this->document->isModified());
        }
        // The same change is not asked about again; the next one is.
        this->document->checkFileOnDisk();
        EXPECT_EQ(this->prompts.messages.size(), 1u);
    }
    // The document still has the unsaved text kept in the last round, and its one message was not
    // cleared. A new outside change therefore brings the count from 1 to 2.
    this->prompts.planAnswer(PromptAnswer::No);
    this->writeOutside("third");
    this->document->checkFileOnDisk();
    EXPECT_EQ(this->prompts.messages.size(), 2u);
}

TYPED_TEST(FileOnDisk, ASaveOntoAFileChangedOutsideAsksBeforeOverwriting)
{
    // The refusing round comes first and leaves "theirs" on disk; the next round loads that,
    // types, and has the file changed once more to "theirs again", so each round has a fresh
    // conflict.
    for (const bool overwrite : { false, true }) {
        SCOPED_TRACE(overwrite ? "overwrite" : "cancel");
        ASSERT_FALSE(TypeParam::Load(*this->document, this->path).failed());
        TypeParam::Type(*this->document, S("mine "));
        this->writeOutside(overwrite ? "theirs again" : "theirs");
        Answers answers;
        answers.overwrite = overwrite;
        const IoError error = TypeParam::Save(*this->document, this->path, answers.questions());
        EXPECT_EQ(answers.overwriteAsked, 1);
        // A refusal comes back as a cancelled error, and the document must stay modified because
        // its text has not reached the disk.
        EXPECT_EQ(error.cancelled(), !overwrite);
        EXPECT_EQ(this->document->isModified(), !overwrite);
        if (overwrite)
            EXPECT_TRUE(QString::fromUtf8(readBytes(this->path)).startsWith(S("mine ")));
        else
            EXPECT_EQ(readBytes(this->path), TypeParam::Contents("theirs"));

        // A save with no question answered (none given) counts as No.
        if (!overwrite) {
            EXPECT_TRUE(TypeParam::Save(*this->document, this->path, {}).cancelled());
        }
    }
    // The document's own save is no outside change: no question, nothing read again.
    TypeParam::Type(*this->document, S("more "));
    // This object answers No, so if the document took its own first write for an outside change,
    // the second save would be cancelled and the assertion would fail.
    Answers answers;
    ASSERT_FALSE(TypeParam::Save(*this->document, this->path, answers.questions()).failed());
    ASSERT_FALSE(TypeParam::Save(*this->document, this->path, answers.questions()).failed());
    const int steps = this->document->undoStack().count();
    this->document->checkFileOnDisk();
    EXPECT_EQ(answers.overwriteAsked, 0);
    EXPECT_EQ(this->document->undoStack().count(), steps);
    EXPECT_TRUE(this->prompts.messages.empty());
}

TYPED_TEST(FileOnDisk, AFileDeletedOutsideIsToldOnceAndTheDocumentBecomesModified)
{
    QSignalSpy deleted(this->document.get(), &Document::deletedOnDisk);
    ASSERT_TRUE(QFile::remove(this->path));
    this->document->checkFileOnDisk();
    // The file is still missing at this second look, yet neither the signal nor the message may
    // come again.
    this->document->checkFileOnDisk();
    EXPECT_EQ(deleted.count(), 1);
    ASSERT_EQ(this->prompts.messages.size(), 1u);
    EXPECT_EQ(this->prompts.messages[0].title, S("File deleted"));
    EXPECT_TRUE(this->prompts.messages[0].text.contains(this->path));
    // The text is unchanged, but no file holds it any longer, so the document has to count as
    // unsaved.
    EXPECT_TRUE(this->document->isModified());
    EXPECT_TRUE(this->shows("old"));

    // Saving writes it again, without asking.
    Answers answers;
    ASSERT_FALSE(TypeParam::Save(*this->document, this->path, answers.questions()).failed());
    EXPECT_EQ(answers.overwriteAsked, 0);
    EXPECT_EQ(readBytes(this->path), TypeParam::Contents("old"));
    EXPECT_FALSE(this->document->isModified());
}

// The watcher itself, through the event loop: a file replaced atomically (as most editors save),
// then changed again, which the watch must still see.
TYPED_TEST(FileOnDisk, TheWatcherSeesAtomicReplacementsOneAfterAnother)
{
    // Undoes what the fixture's constructor switched off; here the document must notice the
    // changes without checkFileOnDisk being called.
    this->document->setWatching(true);
    QSignalSpy reloaded(this->document.get(), &Document::reloadedFromDisk);
    for (const char *word : { "replaced", "replaced again" }) {
        SCOPED_TRACE(word);
        // QSaveFile writes to a temporary file and renames it over the path on commit, so the path
        // then names a different file. A watch tied to the first file would miss the second round.
        QSaveFile file(this->path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TypeParam::Contents(word));
        ASSERT_TRUE(file.commit());
        const int before = reloaded.count();
        // wait() runs the event loop until the signal arrives and returns at once when it does;
        // 30000 ms is only the limit for a slow machine.
        EXPECT_TRUE(reloaded.count() > before || reloaded.wait(30000));
        EXPECT_TRUE(this->shows(word));
    }
}

TYPED_TEST(FileOnDisk, AWindows1252TextGivenACharacterOutsideItAsksBeforeWritingUtf8)
{
    // The byte E9 would begin a three-byte sequence in UTF-8, but no continuation bytes follow it.
    // The contents are thus invalid as UTF-8 and are read as Windows-1252, which the assertion on
    // encoding() confirms.
    const QByteArray latin = TypeParam::Contents("caf\xE9");
    for (const bool utf8 : { false, true }) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "cancel");
        ASSERT_TRUE(writeBytes(this->path, latin));
        ASSERT_FALSE(TypeParam::Load(*this->document, this->path).failed());
        ASSERT_EQ(this->document->encoding(), TextEncoding::Windows1252);
        TypeParam::Type(*this->document, S("\u03a9 "));
        Answers answers;
        answers.utf8 = utf8;
        const IoError error = TypeParam::Save(*this->document, this->path, answers.questions());
        EXPECT_EQ(answers.utf8Asked, 1);
        EXPECT_EQ(answers.character, S("\u03a9"));
        EXPECT_EQ(error.cancelled(), !utf8);
        // The encoding changes only together with an accepted save; after a refusal the document
        // must still be Windows-1252, or the next save would write UTF-8 without asking.
        EXPECT_EQ(this->document->encoding(), utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
        EXPECT_EQ(this->document->isModified(), !utf8);
        // The accepted save must convert the whole text: the é that was a single byte before has
        // to be readable as UTF-8 as well, not just the new character.
        if (utf8)
            EXPECT_TRUE(QString::fromUtf8(readBytes(this->path)).startsWith(S("\u03a9 "))
                        && QString::fromUtf8(readBytes(this->path)).contains(S("caf\u00e9")));
        else
            EXPECT_EQ(readBytes(this->path), latin);
    }
    // A character Windows-1252 holds asks nothing and keeps the encoding.
    ASSERT_TRUE(writeBytes(this->path, latin));
    ASSERT_FALSE(TypeParam::Load(*this->document, this->path).failed());
    // The euro sign lies far above U+00FF but has a place in Windows-1252, so a test for "fits in
    // one byte" by code point would ask here wrongly.
    TypeParam::Type(*this->document, S("\u20ac "));
    Answers answers;
    ASSERT_FALSE(TypeParam::Save(*this->document, this->path, answers.questions()).failed());
    EXPECT_EQ(answers.utf8Asked, 0);
    // Starts with the wrong value on purpose, so the last check passes only if DecodeText has set
    // it.
    TextEncoding found = TextEncoding::Utf8;
    EXPECT_TRUE(DecodeText(readBytes(this->path), &found).startsWith(S("\u20ac ")));
    EXPECT_EQ(found, TextEncoding::Windows1252);
}

TYPED_TEST(FileOnDisk, UnicodeWithAByteOrderMarkIsSavedAsItWasRead)
{
    for (const TextEncoding encoding : { TextEncoding::Utf16LeBom, TextEncoding::Utf16BeBom,
                                         TextEncoding::Utf32LeBom, TextEncoding::Utf32BeBom }) {
        SCOPED_TRACE(EncodingName(encoding).toStdString());
        // The four-byte sequence stands for a character beyond U+FFFF, which takes a surrogate
        // pair in UTF-16 and a single unit in UTF-32, so both ways of writing it are covered in
        // both byte orders.
        const QByteArray bytes = EncodeText(
            QString::fromUtf8(TypeParam::Contents("\xE2\x9C\x93 \xF0\x9F\x98\x80")), encoding);
        ASSERT_TRUE(writeBytes(this->path, bytes));
        ASSERT_FALSE(TypeParam::Load(*this->document, this->path).failed());
        EXPECT_EQ(this->document->encoding(), encoding);
        EXPECT_TRUE(this->shows("\xE2\x9C\x93 \xF0\x9F\x98\x80"));
        TypeParam::Type(*this->document, QString()); // nothing typed: saved as read
        this->document->setModifiedWithoutHistory();
        // No questions are given, and a save that had to ask about overwriting would come back
        // cancelled, so success also shows that loading left no conflict behind.
        ASSERT_FALSE(TypeParam::Save(*this->document, this->path, {}).failed());
        EXPECT_EQ(readBytes(this->path), bytes);
    }
}

TYPED_TEST(FileOnDisk, AFifoOrAFolderIsRefusedAtOnceAndTheDocumentStaysAsItWas)
{
    const QString fifo = this->dir.filePath(QStringLiteral("pipe.css"));
    // encodeName turns the path into the bytes the file system uses, since mkfifo takes a C string
    // and not a QString.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &target : { fifo, this->dir.path() }) {
        SCOPED_TRACE(target.toStdString());
        // Nobody writes the FIFO: reading it would wait for ever.
        const IoError error = TypeParam::Load(*this->document, target);
        EXPECT_EQ(error.number, IoErrorNumber::PathFileAccess);
        EXPECT_TRUE(this->shows("old"));
        EXPECT_EQ(this->document->fileName(), this->path);
        // Saving has to be refused too: opening a FIFO for writing normally blocks until somebody
        // reads it, and a folder cannot be replaced by a file.
        EXPECT_EQ(TypeParam::Save(*this->document, target, {}).number, IoErrorNumber::PathFileAccess);
    }
}

// A plain test, because only style sheets have entries. It reaches the encoding question through a
// renamed entry instead of typed text.
TEST(FileOnDiskSheet, SavingTheEntriesAsksAboutTheEncodingToo)
{
    test::InstalledFakePrompts prompts;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("latin.css"));
    ASSERT_TRUE(
        writeBytes(path, "<STYLE>\r\n<!--\r\n\tP.caf\xE9\r\n\t{ color: red; }\r\n\r\n-->\r\n</style>\r\n"));
    StyleSheetDocument document;
    ASSERT_FALSE(document.load(path).failed());
    document.setWatching(false);
    ASSERT_EQ(document.encoding(), TextEncoding::Windows1252);
    // The new name replaces the one with the é, so the Ω is the only character left that
    // Windows-1252 cannot hold.
    document.renameEntry(0, S("P.\u03a9"));
    const QByteArray before = readBytes(path);
    Answers answers;
    EXPECT_TRUE(document.save(path, answers.questions()).cancelled());
    EXPECT_EQ(answers.utf8Asked, 1);
    EXPECT_EQ(readBytes(path), before);
    // The same edit is saved again without being repeated, which works only if the cancelled save
    // kept the renamed entry in the document.
    answers.utf8 = true;
    ASSERT_FALSE(document.save(path, answers.questions()).failed());
    EXPECT_TRUE(QString::fromUtf8(readBytes(path)).contains(S("P.\u03a9")));
    EXPECT_EQ(document.encoding(), TextEncoding::Utf8);
}

} // namespace
