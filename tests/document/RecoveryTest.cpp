// Recovery copies of unsaved work: their format (a damaged or cut copy is told from a whole one),
// the store that writes them off the main thread with mode 0600 and keeps each Corvanel's copies
// its own, and the keeping of a document's copy while it holds unsaved changes.

#include "common/CoreTestSupport.h"
#include "document/DocumentRecovery.h"
#include "document/HtmlDocument.h"
#include "document/RecoveryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvanel;
using corvanel::test::readBytes;
using corvanel::test::writeBytes;

namespace {

RecoveryCopy sampleCopy()
{
    RecoveryCopy copy;
    copy.kind = RecoveryKind::Html;
    copy.fileName = QStringLiteral("/site/pages/odd\nname: ü.html");
    copy.caption = QStringLiteral("odd name.html");
    copy.text = QStringLiteral("<HTML>\r\n<P>caf\u00e9 \u20ac \U0001F600</P>\r\n\r\n");
    copy.encoding = TextEncoding::Windows1252;
    copy.lineBreaks = QStringLiteral("crlf");
    copy.time = QDateTime::fromMSecsSinceEpoch(1766400000123, Qt::UTC);
    copy.diskStamp.exists = true;
    copy.diskStamp.size = 42;
    copy.diskStamp.modifiedNs = 1766399999000000001;
    copy.diskStamp.hash = 0xFEDCBA9876543210ULL;
    copy.diskStamp.device = 2049;
    copy.diskStamp.inode = 1234567;
    copy.diskStamp.takenNs = 1766399999500000000;
    return copy;
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Waits (with a generous limit) until the condition holds, running the event loop meanwhile.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace

TEST(RecoveryFormat, ACopyReadsBackAsItWasWritten)
{
    const RecoveryCopy copy = sampleCopy();
    const RecoveryRead read = DecodeRecoveryCopy(EncodeRecoveryCopy(copy));
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    EXPECT_EQ(read.copy.kind, copy.kind);
    EXPECT_EQ(read.copy.fileName, copy.fileName);
    EXPECT_EQ(read.copy.caption, copy.caption);
    EXPECT_EQ(read.copy.text, copy.text);
    EXPECT_EQ(read.copy.encoding, copy.encoding);
    EXPECT_EQ(read.copy.lineBreaks, copy.lineBreaks);
    EXPECT_EQ(read.copy.time, copy.time);
    EXPECT_TRUE(read.copy.diskStamp.exists);
    EXPECT_EQ(read.copy.diskStamp.size, 42);
    EXPECT_EQ(read.copy.diskStamp.modifiedNs, copy.diskStamp.modifiedNs);
    EXPECT_EQ(read.copy.diskStamp.hash, copy.diskStamp.hash);
    EXPECT_TRUE(read.copy.diskStamp.sameStat(copy.diskStamp));
    EXPECT_EQ(read.copy.diskStamp.takenNs, copy.diskStamp.takenNs);

    // A new document: no file, no stamp, an empty text.
    RecoveryCopy fresh;
    fresh.caption = QStringLiteral("New file 3 (CSS)");
    const RecoveryRead freshRead = DecodeRecoveryCopy(EncodeRecoveryCopy(fresh));
    ASSERT_TRUE(freshRead.ok());
    EXPECT_TRUE(freshRead.copy.fileName.isEmpty());
    EXPECT_FALSE(freshRead.copy.diskStamp.exists);
    EXPECT_TRUE(freshRead.copy.text.isEmpty());
}

TEST(RecoveryFormat, DamagedCutAndNewerCopiesAreToldApart)
{
    using Problem = RecoveryRead::Problem;
    const QByteArray whole = EncodeRecoveryCopy(sampleCopy());
    const qsizetype body = whole.indexOf("\n\n") + 2;
    QByteArray flipped = whole;
    flipped[flipped.size() - 3] = 'X';
    QByteArray newer = whole;
    newer.replace("format: 1\n", "format: 7\n");
    QByteArray badHeader = whole;
    badHeader.replace("kind: html\n", "kind html\n");
    QByteArray badEncoding = whole;
    badEncoding.replace("encoding: windows-1252", "encoding: ebcdic");
    const struct {
        const char *name;
        QByteArray bytes;
        Problem problem;
    } cases[] = {
        { "empty", QByteArray(), Problem::Truncated },
        { "another file", QByteArrayLiteral("<STYLE>P { }</STYLE>"), Problem::NotACopy },
        { "cut in the header", whole.left(40), Problem::Truncated },
        { "cut in the text", whole.left(body + 5), Problem::Truncated },
        { "text changed", flipped, Problem::Damaged },
        { "bytes added", whole + "x", Problem::Damaged },
        { "header line broken", badHeader, Problem::Damaged },
        { "unknown encoding", badEncoding, Problem::Damaged },
        { "later format", newer, Problem::NewerFormat },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RecoveryRead read = DecodeRecoveryCopy(c.bytes);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_FALSE(read.reason.isEmpty());
        EXPECT_TRUE(read.copy.text.isEmpty());
    }
    EXPECT_TRUE(DecodeRecoveryCopy(newer).reason.contains(QStringLiteral("later version")));
}

TEST(RecoveryFormat, DifferingLinesShowOnlyTheLinesThatDiffer)
{
    const struct {
        const char *name;
        const char *disk;
        const char *copy;
        QStringList expected;
    } cases[] = {
        { "same", "a\nb\n", "a\nb\n", {} },
        { "same lines, other breaks", "a\r\nb\r\n", "a\nb\n", {} },
        { "one line changed",
          "a\nb\nc\n",
          "a\nB\nc\n",
          { QStringLiteral("@@ file line 2, copy line 2 @@"), QStringLiteral("- b"),
            QStringLiteral("+ B") } },
        { "line added at the end",
          "a\n",
          "a\nnew\n",
          { QStringLiteral("@@ file line 2, copy line 2 @@"), QStringLiteral("+ new") } },
        { "line removed at the start",
          "gone\na\n",
          "a\n",
          { QStringLiteral("@@ file line 1, copy line 1 @@"), QStringLiteral("- gone") } },
        { "two places",
          "a\nb\nc\nd\ne\n",
          "a\nX\nc\nd\ne\nf\n",
          { QStringLiteral("@@ file line 2, copy line 2 @@"), QStringLiteral("- b"), QStringLiteral("+ X"),
            QStringLiteral("@@ file line 6, copy line 6 @@"), QStringLiteral("+ f") } },
        { "new document",
          "",
          "P { }\n",
          { QStringLiteral("@@ file line 1, copy line 1 @@"), QStringLiteral("+ P { }") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DifferingLines(QString::fromUtf8(c.disk), QString::fromUtf8(c.copy)), c.expected);
    }
}

struct RecoveryStoreTest : ::testing::Test {
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QStringLiteral("data/recovery")); }
};

TEST_F(RecoveryStoreTest, CopiesAreWrittenPrivatelyReplacedAndRemoved)
{
    RecoveryStore store(folder());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(modeOf(folder()), mode_t(0700));
    EXPECT_EQ(modeOf(store.sessionFolder()), mode_t(0700));

    QSignalSpy written(&store, &RecoveryStore::written);
    RecoveryCopy copy = sampleCopy();
    store.write(QStringLiteral("1"), copy);
    copy.text = QStringLiteral("second text");
    store.write(QStringLiteral("1"), copy);
    store.waitForWrites();
    const QString path = store.copyPath(QStringLiteral("1"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    const RecoveryRead read = DecodeRecoveryCopy(readBytes(path));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.copy.text, QStringLiteral("second text"));
    EXPECT_TRUE(waitFor([&] { return written.count() >= 1; }));
    // Nothing but the copy is left in the session's folder (no file written beside it).
    EXPECT_EQ(QDir(store.sessionFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList { QStringLiteral("1.recovery") });

    store.remove(QStringLiteral("1"));
    store.waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(RecoveryStoreTest, ARunningSessionKeepsItsCopiesAndALeftOneIsTakenOver)
{
    auto running = std::make_unique<RecoveryStore>(folder());
    ASSERT_TRUE(running->open());
    running->write(QStringLiteral("1"), sampleCopy());
    running->waitForWrites();

    // A session left without its lock (its Corvanel stopped), with a whole copy, a damaged one and
    // the half-written file of a copy being replaced.
    const QString left = QDir(folder()).filePath(QStringLiteral("999999-deadbeef"));
    ASSERT_TRUE(QDir().mkpath(left));
    RecoveryCopy leftCopy = sampleCopy();
    leftCopy.text = QStringLiteral("left behind");
    ASSERT_TRUE(writeBytes(left + QStringLiteral("/1.recovery"), EncodeRecoveryCopy(leftCopy)));
    ASSERT_TRUE(writeBytes(left + QStringLiteral("/2.recovery"), EncodeRecoveryCopy(leftCopy).chopped(4)));
    ASSERT_TRUE(writeBytes(left + QStringLiteral("/1.recovery.a1b2c3.new"), "half"));

    RecoveryStore second(folder());
    ASSERT_TRUE(second.open());
    QStringList problems;
    std::vector<RecoveryStore::FoundCopy> found = second.takeOrphanedCopies(&problems);
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_EQ(found.size(), 2u); // the running session's copy is not among them
    EXPECT_TRUE(found[0].read.ok());
    EXPECT_EQ(found[0].read.copy.text, QStringLiteral("left behind"));
    EXPECT_EQ(found[1].read.problem, RecoveryRead::Problem::Truncated);
    EXPECT_FALSE(QFileInfo::exists(left + QStringLiteral("/1.recovery.a1b2c3.new")));

    // Taken over, the session is not offered to a third Corvanel at the same time.
    RecoveryStore third(folder());
    ASSERT_TRUE(third.open());
    EXPECT_TRUE(third.takeOrphanedCopies().empty());

    // Given back with copies in it, it stays for the next start; nothing was deleted.
    second.releaseOrphans();
    EXPECT_EQ(third.takeOrphanedCopies().size(), 2u);
    EXPECT_TRUE(third.removeOrphanedCopy(left + QStringLiteral("/1.recovery")));
    EXPECT_TRUE(third.removeOrphanedCopy(left + QStringLiteral("/2.recovery")));
    third.releaseOrphans();
    EXPECT_FALSE(QFileInfo::exists(left)); // empty, it went

    // A normal end removes the session's folder once its copies are gone, and its lock.
    const QString session = running->sessionFolder();
    running->remove(QStringLiteral("1"));
    running.reset();
    EXPECT_FALSE(QFileInfo::exists(session));
    EXPECT_FALSE(QFileInfo::exists(session + QStringLiteral(".lock")));
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeFailsEachWriteUntilItCanBe)
{
    // A file stands where the recovery folder should be.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
    ASSERT_TRUE(writeBytes(folder(), "in the way"));
    RecoveryStore store(folder());
    QString error;
    EXPECT_FALSE(store.open(&error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folder()))) << error.toStdString();

    QSignalSpy failed(&store, &RecoveryStore::writeFailed);
    QSignalSpy written(&store, &RecoveryStore::written);
    store.write(QStringLiteral("1"), sampleCopy());
    EXPECT_TRUE(waitFor([&] { return failed.count() == 1; }));
    EXPECT_EQ(written.count(), 0);

    ASSERT_TRUE(QFile::remove(folder()));
    store.write(QStringLiteral("1"), sampleCopy());
    EXPECT_TRUE(waitFor([&] { return written.count() == 1; }));
    EXPECT_TRUE(DecodeRecoveryCopy(readBytes(store.copyPath(QStringLiteral("1")))).ok());
}

struct DocumentRecoveryTest : RecoveryStoreTest {
    DocumentRecoveryTest()
    {
        EXPECT_TRUE(store.open());
        recovery.setDelays(100, 400, 200);
        page->setWatching(false);
        EXPECT_TRUE(writeBytes(file, "<P>one</P>\n"));
        EXPECT_FALSE(page->load(file).failed());
        recovery.track(page.get(), [] { return QStringLiteral("page.html"); });
    }

    QString copyPath() const { return store.copyPath(recovery.copyId(page.get())); }
    void type(const QString &text) { page->typed({ page->text().size(), QString(), text }); }

    QString file = dir.filePath(QStringLiteral("page.html"));
    RecoveryStore store { folder() };
    DocumentRecovery recovery { store };
    std::unique_ptr<HtmlDocument> page = std::make_unique<HtmlDocument>();
};

TEST_F(DocumentRecoveryTest, ACopyFollowsTheChangesAndGoesWithASave)
{
    type(QStringLiteral("x"));
    EXPECT_FALSE(QFileInfo::exists(copyPath())); // not at once: a moment after the last change
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copyPath()); }));
    const RecoveryRead read = DecodeRecoveryCopy(readBytes(copyPath()));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.copy.text, page->text());
    EXPECT_EQ(read.copy.fileName, file);
    EXPECT_EQ(read.copy.caption, QStringLiteral("page.html"));
    EXPECT_EQ(read.copy.kind, RecoveryKind::Html);
    EXPECT_EQ(read.copy.lineBreaks, QStringLiteral("lf"));
    EXPECT_TRUE(read.copy.diskStamp.exists);

    // Typing on without a pause: a copy is still taken while it goes on.
    QFile::remove(copyPath());
    QElapsedTimer typing;
    typing.start();
    bool copiedWhileTyping = false;
    while (typing.elapsed() < 3000 && !copiedWhileTyping) {
        type(QStringLiteral("y"));
        QTest::qWait(20);
        copiedWhileTyping = QFileInfo::exists(copyPath());
    }
    EXPECT_TRUE(copiedWhileTyping);

    EXPECT_FALSE(page->save(file).failed());
    store.waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    QTest::qWait(500); // no late copy of the saved document
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
}

TEST_F(DocumentRecoveryTest, UndoingToTheSavedStateOrClosingRemovesTheCopy)
{
    type(QStringLiteral("x"));
    recovery.writeNow(page.get());
    store.waitForWrites();
    ASSERT_TRUE(QFileInfo::exists(copyPath()));
    page->undoStack().undo();
    store.waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(copyPath()));

    type(QStringLiteral("z"));
    recovery.writeNow(page.get());
    store.waitForWrites();
    const QString path = copyPath();
    ASSERT_TRUE(QFileInfo::exists(path));
    page.reset(); // the window closed: the user answered the save question
    store.waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DocumentRecoveryTest, AFailureIsToldOnceAndTheCopyIsTriedAgain)
{
    QSignalSpy failed(&recovery, &DocumentRecovery::failed);
    QSignalSpy working(&recovery, &DocumentRecovery::working);
    // The session's folder cannot be made again: a file stands in its place.
    ASSERT_TRUE(QDir(store.sessionFolder()).removeRecursively());
    ASSERT_TRUE(writeBytes(store.sessionFolder(), "in the way"));
    type(QStringLiteral("x"));
    ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }));
    type(QStringLiteral("y"));
    QTest::qWait(800); // tried again, failing again: not told again
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("tries again")));

    ASSERT_TRUE(QFile::remove(store.sessionFolder()));
    ASSERT_TRUE(waitFor([&] { return working.count() == 1; }));
    const RecoveryRead read = DecodeRecoveryCopy(readBytes(copyPath()));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.copy.text, page->text());
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeReadIsNamedAndTheOthersAreStillRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    const QString locked = QDir(folder()).filePath(QStringLiteral("111-aaaaaaaa"));
    const QString open = QDir(folder()).filePath(QStringLiteral("222-bbbbbbbb"));
    ASSERT_TRUE(QDir().mkpath(locked) && QDir().mkpath(open));
    ASSERT_TRUE(writeBytes(locked + QStringLiteral("/1.recovery"), EncodeRecoveryCopy(sampleCopy())));
    ASSERT_TRUE(writeBytes(open + QStringLiteral("/1.recovery"), EncodeRecoveryCopy(sampleCopy())));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    RecoveryStore store(folder());
    ASSERT_TRUE(store.open());
    QStringList problems;
    const std::vector<RecoveryStore::FoundCopy> found = store.takeOrphanedCopies(&problems);
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].path.startsWith(open));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(locked)));
    EXPECT_TRUE(QFileInfo::exists(locked + QStringLiteral("/1.recovery")));
}
