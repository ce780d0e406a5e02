// Whole-file reading and writing under failures the user can meet: a disk that fills during the
// write, targets that refuse writing even to the superuser, and files that are not ordinary text.

#include "common/CoreTestSupport.h"
#include "common/FullDisk.h"
#include "core/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvanel;
using corvanel::test::Bytes;
using corvanel::test::readBytes;
using corvanel::test::RunOnAFullDisk;
using corvanel::test::S;
using corvanel::test::writeBytes;

namespace {

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class Reliability : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

struct FullDiskCase {
    const char *what;
    rlim_t limit;
    qsizetype size;
    int number; // the error number the child reports; 0 for success
};

// Writes `size` characters over an old file in a child whose files may not grow beyond `limit`.
void CheckFullDiskWrite(const QTemporaryDir &dir, const FullDiskCase &c)
{
    SCOPED_TRACE(c.what);
    const QByteArray old("old contents\r\n");
    const QString file = dir.filePath(QStringLiteral("sheet.css"));
    ASSERT_TRUE(writeBytes(file, old));
    const QString text(c.size, QLatin1Char('x'));
    const int status = RunOnAFullDisk(c.limit,
                                      [&] { return WriteTextFile(file, text, TextEncoding::Utf8).number; });
    EXPECT_EQ(status, c.number);
    const QByteArray after = readBytes(file);
    EXPECT_EQ(after.size(), c.number ? old.size() : text.size());
    EXPECT_TRUE(after == (c.number ? old : text.toUtf8()));
    EXPECT_EQ(FilesIn(dir.path()), QStringList { QStringLiteral("sheet.css") });
}

TEST_F(Reliability, ADiskThatFillsDuringTheWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const FullDiskCase cases[] = {
        // A text longer than the write buffer fails in the write itself, part-way through.
        { "long text", 64 * 1024, 1024 * 1024, IoErrorNumber::DeviceIo },
        // The same write with room enough succeeds, so the failure above is the disk's.
        { "room enough", 4 * 1024 * 1024, 1024 * 1024, 0 },
    };
    for (const FullDiskCase &c : cases)
        CheckFullDiskWrite(dir, c);
}

// A text shorter than the file's write buffer (16 KB, so most style sheets and pages) is only handed
// to the disk when the save is flushed, and QSaveFile::commit() does not report a failed flush: the
// flush is checked before the commit, or the old file would be replaced by the part that fitted.
TEST_F(Reliability, ADiskThatFillsDuringTheWriteOfAShortTextLeavesTheOldFile)
{
    CheckFullDiskWrite(dir, { "short text", 100, 1000, IoErrorNumber::DeviceIo });
}

// Targets that cannot be written even by the superuser (the tests run as root in CI).
TEST_F(Reliability, TargetsThatRefuseEveryoneAreReportedAndLeftAlone)
{
    const QString existing = path("old.css");
    ASSERT_TRUE(writeBytes(existing, "old"));
    const QByteArray version = readBytes(QStringLiteral("/proc/version"));
    ASSERT_FALSE(version.isEmpty());

    struct Case {
        QString target;
        int number;
    } cases[] = {
        { QStringLiteral("/proc/corvanel.css"),
          IoErrorNumber::PathFileAccess }, // a folder that takes no new files
        { QStringLiteral("/proc/version"), IoErrorNumber::PathFileAccess }, // a file nobody may replace
        { existing + QStringLiteral("/new.css"), IoErrorNumber::PathNotFound }, // the folder is a file
        { dir.path(), IoErrorNumber::PathFileAccess }, // a folder where the file should be
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const IoError error = WriteTextFile(c.target, S("new"), TextEncoding::Utf8);
        EXPECT_EQ(error.number, c.number);
        EXPECT_TRUE(error.description.contains(c.target)) << error.description.toStdString();
    }
    EXPECT_EQ(readBytes(existing), QByteArray("old"));
    EXPECT_EQ(readBytes(QStringLiteral("/proc/version")), version);
    EXPECT_EQ(FilesIn(dir.path()), QStringList { QStringLiteral("old.css") });
}

// File and folder permissions do not bind the superuser, so these run only for an ordinary user.
TEST_F(Reliability, ReadOnlyFileAndReadOnlyFolderAreReportedAndLeftAlone)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file and folder permissions do not bind the superuser";

    const QString file = path("locked.css");
    ASSERT_TRUE(writeBytes(file, "old"));
    QFile::setPermissions(file, QFile::ReadOwner);
    EXPECT_EQ(WriteTextFile(file, S("new"), TextEncoding::Utf8).number, IoErrorNumber::PathFileAccess);
    EXPECT_EQ(readBytes(file), QByteArray("old"));

    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inside = folder + QStringLiteral("/sheet.css");
    ASSERT_TRUE(writeBytes(inside, "old"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(WriteTextFile(inside, S("new"), TextEncoding::Utf8).number, IoErrorNumber::PathFileAccess);
    EXPECT_EQ(WriteTextFile(folder + QStringLiteral("/other.css"), S("new"), TextEncoding::Utf8).number,
              IoErrorNumber::PathFileAccess);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(inside), QByteArray("old"));
    EXPECT_EQ(FilesIn(folder), QStringList { QStringLiteral("sheet.css") });
}

// Files that are not ordinary text read whole and write back unchanged.
TEST_F(Reliability, OddFilesReadWholeAndWriteBackUnchanged)
{
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7 + i / 256) & 0xFF));
    struct Case {
        const char *what;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        { "binary", binary, TextEncoding::Windows1252 },
        { "NUL bytes in UTF-8 text", QByteArray("P {\0color: red\0}\r\n\0", 19), TextEncoding::Utf8 },
        { "NUL bytes in Windows-1252 text", QByteArray("caf\xE9\0\0x", 7), TextEncoding::Windows1252 },
        { "invalid UTF-8 after a byte-order mark", QByteArray("\xEF\xBB\xBF\xED\xA0\x80"),
          TextEncoding::Windows1252 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path("odd.css");
        ASSERT_TRUE(writeBytes(file, c.bytes));
        TextFileContents contents;
        ASSERT_FALSE(ReadTextFile(file, contents).failed());
        EXPECT_EQ(contents.encoding, c.encoding);
        EXPECT_EQ(contents.text.size(), c.bytes.size()); // one character a byte: nothing cut off at a NUL
        ASSERT_FALSE(WriteTextFile(file, contents.text, contents.encoding).failed());
        EXPECT_EQ(readBytes(file), c.bytes);
    }
}

// Files of the kernel report a size of 0 and are still read to their end.
TEST_F(Reliability, AFileThatReportsNoSizeIsReadToItsEnd)
{
    TextFileContents contents;
    ASSERT_FALSE(ReadTextFile(QStringLiteral("/proc/self/status"), contents).failed());
    EXPECT_TRUE(contents.text.contains(QStringLiteral("VmRSS:")));
    EXPECT_TRUE(contents.text.endsWith(QLatin1Char('\n')));
}

TEST_F(Reliability, AFiftyMegabyteFileReadsAndWritesWhole)
{
    // Lines of UTF-8 text with a two-byte character in each, 50 MB in all.
    const QByteArray line("P.x { font-family: Caf\xC3\xA9; }\r\n");
    const qsizetype size = 50 * 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(size + line.size());
    while (bytes.size() < size)
        bytes.append(line);
    const QString file = path("large.css");
    ASSERT_TRUE(writeBytes(file, bytes));

    QElapsedTimer timer;
    timer.start();
    TextFileContents contents;
    ASSERT_FALSE(ReadTextFile(file, contents).failed());
    EXPECT_EQ(contents.encoding, TextEncoding::Utf8);
    EXPECT_EQ(contents.text.size(), bytes.size() / line.size() * (line.size() - 1));
    ASSERT_FALSE(WriteTextFile(file, contents.text, contents.encoding).failed());
    EXPECT_EQ(readBytes(file), bytes);
    RecordProperty("milliseconds", int(timer.elapsed()));
}

} // namespace
