// What a save keeps of the file it writes (permission bits, owner, symbolic and hard links), what it
// refuses (FIFOs, devices, folders), the encodings a byte-order mark announces, and the stamps that
// tell an outside change from none.

#include "common/CoreTestSupport.h"
#include "common/FullDisk.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvanel;
using corvanel::test::readBytes;
using corvanel::test::RunOnAFullDisk;
using corvanel::test::S;
using corvanel::test::writeBytes;

namespace {

class FileOnDisk : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static struct stat statOf(const QString &file)
    {
        struct stat st { };
        EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
        return st;
    }
    QTemporaryDir dir;
};

TEST(TextFileEncodings, ByteOrderMarksOfUtf16AndUtf32ReadAndWriteBackTheSame)
{
    // "a", "é", a character beyond U+FFFF and a CR LF, after each mark.
    const QString text = S("a\u00e9\U0001F600\r\n");
    struct Case {
        const char *what;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        { "UTF-16 LE",
          test::Bytes("\xFF\xFE"
                      "a\0\xE9\0\x3D\xD8\x00\xDE\r\0\n\0"),
          TextEncoding::Utf16LeBom },
        { "UTF-16 BE",
          test::Bytes("\xFE\xFF"
                      "\0a\0\xE9\xD8\x3D\xDE\x00\0\r\0\n"),
          TextEncoding::Utf16BeBom },
        { "UTF-32 LE",
          test::Bytes("\xFF\xFE\0\0"
                      "a\0\0\0\xE9\0\0\0\x00\xF6\x01\0\r\0\0\0\n\0\0\0"),
          TextEncoding::Utf32LeBom },
        { "UTF-32 BE",
          test::Bytes("\0\0\xFE\xFF"
                      "\0\0\0a\0\0\0\xE9\0\x01\xF6\x00\0\0\0\r\0\0\0\n"),
          TextEncoding::Utf32BeBom },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TextEncoding found = TextEncoding::Utf8;
        EXPECT_EQ(DecodeText(c.bytes, &found), text);
        EXPECT_EQ(found, c.encoding);
        EXPECT_EQ(EncodeText(text, c.encoding), c.bytes);
        EXPECT_EQ(EncodingFor(S("\u4e2d"), c.encoding), c.encoding); // they hold every character
    }
}

TEST(TextFileEncodings, AMarkThatTheBytesDoNotFollowIsNotTrusted)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        // An odd number of bytes after FF FE is no UTF-16: every byte is kept as Windows-1252.
        { "odd length after FF FE",
          test::Bytes("\xFF\xFE"
                      "a\0b"),
          TextEncoding::Windows1252 },
        // FF FE 00 00 followed by a length that is no multiple of four is UTF-16 LE with a NUL.
        { "UTF-16 LE with a NUL first",
          test::Bytes("\xFF\xFE\0\0"
                      "a\0"),
          TextEncoding::Utf16LeBom },
        // A lone surrogate is kept as it stands, and written back the same.
        { "lone surrogate",
          test::Bytes("\xFF\xFE"
                      "\x00\xD8"
                      "a\0"),
          TextEncoding::Utf16LeBom },
        { "mark alone", test::Bytes("\xFE\xFF"), TextEncoding::Utf16BeBom },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TextEncoding found = TextEncoding::Utf8;
        const QString text = DecodeText(c.bytes, &found);
        EXPECT_EQ(found, c.encoding);
        EXPECT_EQ(EncodeText(text, found), c.bytes);
    }
}

TEST(TextFileEncodings, TheFirstCharacterWindows1252CannotHoldIsNamed)
{
    EXPECT_EQ(FirstCharacterOutside(S("caf\u00e9 \u20ac"), TextEncoding::Windows1252), QString());
    EXPECT_EQ(FirstCharacterOutside(S("a \u03a9 \u4e2d"), TextEncoding::Windows1252), S("\u03a9"));
    EXPECT_EQ(FirstCharacterOutside(S("x\U0001F600"), TextEncoding::Windows1252), S("\U0001F600"));
    EXPECT_EQ(FirstCharacterOutside(S("\u03a9"), TextEncoding::Utf8), QString());
}

TEST_F(FileOnDisk, SavedFilesInEveryEncodingReadBackByteIdentical)
{
    for (TextEncoding encoding : { TextEncoding::Utf16LeBom, TextEncoding::Utf16BeBom,
                                   TextEncoding::Utf32LeBom, TextEncoding::Utf32BeBom }) {
        SCOPED_TRACE(EncodingName(encoding).toStdString());
        const QString file = path("wide.css");
        const QByteArray bytes = EncodeText(S("P { content: \"\u2713\" }\r\n"), encoding);
        ASSERT_TRUE(writeBytes(file, bytes));
        TextFileContents contents;
        ASSERT_FALSE(ReadTextFile(file, contents).failed());
        EXPECT_EQ(contents.encoding, encoding);
        ASSERT_FALSE(WriteTextFile(file, contents.text, contents.encoding).failed());
        EXPECT_EQ(readBytes(file), bytes);
    }
}

TEST_F(FileOnDisk, ASaveKeepsThePermissionBits)
{
    struct Case {
        mode_t mode;
        bool writable; // for the user running the test
    } cases[] = { { 0640, true }, { 0600, true }, { 0755, true }, { 0444, geteuid() == 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const QString file = path("mode.css");
        QFile::remove(file);
        ASSERT_TRUE(writeBytes(file, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        const IoError error = WriteTextFile(file, S("new"), TextEncoding::Utf8);
        EXPECT_EQ(error.failed(), !c.writable) << error.description.toStdString();
        if (error) {
            EXPECT_EQ(error.number, IoErrorNumber::PathFileAccess);
        }
        EXPECT_EQ(readBytes(file), QByteArray(c.writable ? "new" : "old"));
        EXPECT_EQ(statOf(file).st_mode & 07777, c.mode);
        EXPECT_EQ(files(), QStringList { QStringLiteral("mode.css") });
    }
}

TEST_F(FileOnDisk, ASaveKeepsTheOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another user";
    const QString file = path("owned.css");
    ASSERT_TRUE(writeBytes(file, "old"));
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 1234, 4321), 0);
    ASSERT_FALSE(WriteTextFile(file, S("new"), TextEncoding::Utf8).failed());
    const struct stat st = statOf(file);
    EXPECT_EQ(st.st_uid, uid_t(1234));
    EXPECT_EQ(st.st_gid, gid_t(4321));
    EXPECT_EQ(readBytes(file), QByteArray("new"));
}

TEST_F(FileOnDisk, ASymbolicLinkStaysAndTheFileItNamesIsWritten)
{
    ASSERT_TRUE(QDir().mkpath(path("real")));
    const QString target = path("real/site.css");
    ASSERT_TRUE(writeBytes(target, "old"));
    ::chmod(QFile::encodeName(target).constData(), 0640);
    const QString link = path("link.css");
    ASSERT_TRUE(QFile::link(QStringLiteral("real/site.css"), link)); // a relative link
    const QString dangling = path("dangling.css");
    ASSERT_TRUE(QFile::link(QStringLiteral("real/later.css"), dangling));

    ASSERT_FALSE(WriteTextFile(link, S("new"), TextEncoding::Utf8).failed());
    EXPECT_TRUE(S_ISLNK(statOf(link).st_mode));
    EXPECT_EQ(QFile::symLinkTarget(link), target);
    EXPECT_EQ(readBytes(target), QByteArray("new"));
    EXPECT_EQ(statOf(target).st_mode & 07777, mode_t(0640));

    // A link to a file that is not there yet makes that file.
    ASSERT_FALSE(WriteTextFile(dangling, S("made"), TextEncoding::Utf8).failed());
    EXPECT_TRUE(S_ISLNK(statOf(dangling).st_mode));
    EXPECT_EQ(readBytes(path("real/later.css")), QByteArray("made"));
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files | QDir::Hidden),
              (QStringList { QStringLiteral("later.css"), QStringLiteral("site.css") }));
}

TEST_F(FileOnDisk, EveryHardLinkSeesTheNewText)
{
    const QString first = path("a.css");
    const QString second = path("b.css");
    ASSERT_TRUE(writeBytes(first, "old contents, longer than the new"));
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const ino_t inode = statOf(first).st_ino;

    for (const char *text : { "new", "a new text that is longer than the old contents were" }) {
        SCOPED_TRACE(text);
        ASSERT_FALSE(WriteTextFile(second, S(text), TextEncoding::Utf8).failed());
        EXPECT_EQ(readBytes(first), QByteArray(text));
        EXPECT_EQ(readBytes(second), QByteArray(text));
        EXPECT_EQ(statOf(first).st_ino, inode);
        EXPECT_EQ(statOf(first).st_nlink, nlink_t(2));
        EXPECT_EQ(files(), (QStringList { QStringLiteral("a.css"), QStringLiteral("b.css") }));
    }
}

TEST_F(FileOnDisk, AFullDiskLeavesEveryHardLinkWithTheOldText)
{
    const QString first = path("a.css");
    const QString second = path("b.css");
    ASSERT_TRUE(writeBytes(first, "old"));
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const QString text(100000, QLatin1Char('x'));
    const int status = RunOnAFullDisk(1000,
                                      [&] { return WriteTextFile(first, text, TextEncoding::Utf8).number; });
    EXPECT_EQ(status, IoErrorNumber::DeviceIo);
    EXPECT_EQ(readBytes(first), QByteArray("old"));
    EXPECT_EQ(readBytes(second), QByteArray("old"));
    EXPECT_EQ(files(), (QStringList { QStringLiteral("a.css"), QStringLiteral("b.css") }));
}

TEST_F(FileOnDisk, FifosDevicesAndFoldersAreRefusedAtOnce)
{
    const QString fifo = path("pipe.css");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char *what;
        QString path;
        const char *reason;
    } cases[] = {
        { "FIFO", fifo, "FIFO" },
        { "device", QStringLiteral("/dev/null"), "device" },
        { "folder", dir.path(), "folder" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TextFileContents contents { S("before"), TextEncoding::Utf8, {} };
        // Reading a FIFO that nobody writes would wait for ever: the read is refused without it.
        IoError error = ReadTextFile(c.path, contents);
        EXPECT_EQ(error.number, IoErrorNumber::PathFileAccess);
        EXPECT_TRUE(error.description.contains(c.path));
        EXPECT_TRUE(error.description.contains(QLatin1String(c.reason))) << error.description.toStdString();
        EXPECT_EQ(contents.text, S("before"));

        error = WriteTextFile(c.path, S("new"), TextEncoding::Utf8);
        EXPECT_EQ(error.number, IoErrorNumber::PathFileAccess);
        EXPECT_TRUE(error.description.contains(QLatin1String(c.reason))) << error.description.toStdString();
    }
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_EQ(files(), QStringList { QStringLiteral("pipe.css") });
}

TEST_F(FileOnDisk, StampsTellAnOutsideChangeFromNone)
{
    const QString file = path("s.css");
    FileStamp saved;
    ASSERT_FALSE(WriteTextFile(file, S("aaa"), TextEncoding::Utf8, &saved).failed());
    EXPECT_TRUE(saved.exists);
    EXPECT_EQ(saved.size, 3);
    EXPECT_FALSE(FileDiffersFrom(file, saved));

    TextFileContents read;
    ASSERT_FALSE(ReadTextFile(file, read).failed());
    EXPECT_EQ(read.stamp.hash, saved.hash);
    EXPECT_FALSE(FileDiffersFrom(file, read.stamp));

    // The same size, at once (the clock may not have moved): told by the bytes.
    ASSERT_TRUE(writeBytes(file, "bbb"));
    FileStamp now;
    EXPECT_TRUE(FileDiffersFrom(file, saved, &now));
    EXPECT_EQ(now.hash, HashBytes("bbb"));
    EXPECT_FALSE(FileDiffersFrom(file, now));

    // Written again with the same bytes: no change.
    ASSERT_TRUE(writeBytes(file, "bbb"));
    EXPECT_FALSE(FileDiffersFrom(file, now));

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(FileDiffersFrom(file, now, &now));
    EXPECT_FALSE(now.exists);
    EXPECT_FALSE(FileDiffersFrom(file, now));
}

TEST_F(FileOnDisk, TheSameFileIsKnownUnderEachOfItsNames)
{
    const QString file = path("a.css");
    ASSERT_TRUE(writeBytes(file, "x"));
    ASSERT_TRUE(QFile::link(file, path("sym.css")));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(path("hard.css")).constData()),
              0);
    ASSERT_TRUE(writeBytes(path("other.css"), "x"));
    EXPECT_TRUE(IsSameFile(file, path("sym.css")));
    EXPECT_TRUE(IsSameFile(file, path("hard.css")));
    EXPECT_TRUE(IsSameFile(file, dir.path() + QStringLiteral("/./a.css")));
    EXPECT_FALSE(IsSameFile(file, path("other.css")));
    EXPECT_TRUE(IsSameFile(path("new.css"), dir.path() + QStringLiteral("//new.css")));
    EXPECT_FALSE(IsSameFile(path("new.css"), file));
}

} // namespace
