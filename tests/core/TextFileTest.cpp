#include "core/TextFile.h"
#include "common/CoreTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::readBytes;
using corvanel::test::S;
using corvanel::test::writeBytes;

TEST(TextFile, DecodesUtf8AndRemembersTheByteOrderMark)
{
    TextEncoding encoding = TextEncoding::Windows1252;
    EXPECT_EQ(DecodeText(QByteArray("caf\xC3\xA9"), &encoding), S("café"));
    EXPECT_EQ(encoding, TextEncoding::Utf8);

    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF"
                                    "caf\xC3\xA9"),
                         &encoding),
              S("café"));
    EXPECT_EQ(encoding, TextEncoding::Utf8Bom);

    EXPECT_EQ(DecodeText(QByteArray(), &encoding), QString());
    EXPECT_EQ(encoding, TextEncoding::Utf8);
}

TEST(TextFile, InvalidUtf8IsWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        { QByteArray("caf\xE9"), S("café") },
        { QByteArray("\x80 \x85 \x99 \x9F"), S("€ … ™ Ÿ") },
        // Bytes without a character come back as the C1 control of the same code.
        { QByteArray("\x81\x8D\x8F\x90\x9D"), S("\u0081\u008D\u008F\u0090\u009D") },
        // Overlong form of "/", and a sequence cut short at the end.
        { QByteArray("\xC0\xAF"), S("À¯") },
        { QByteArray("ab\xC3"), S("abÃ") },
        // A byte-order mark followed by bytes that are not UTF-8.
        { QByteArray("\xEF\xBB\xBF\xE9"), S("ï»¿é") },
    };
    for (const Case &c : cases) {
        TextEncoding encoding = TextEncoding::Utf8;
        EXPECT_EQ(DecodeText(c.bytes, &encoding), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(encoding, TextEncoding::Windows1252);
        EXPECT_EQ(EncodeText(c.text, TextEncoding::Windows1252), c.bytes);
    }
}

TEST(TextFile, EveryWindows1252ByteRoundTrips)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    TextEncoding encoding = TextEncoding::Utf8;
    const QString text = DecodeText(all, &encoding);
    ASSERT_EQ(encoding, TextEncoding::Windows1252);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeText(text, TextEncoding::Windows1252), all);
}

TEST(TextFile, TextOutsideWindows1252IsWrittenAsUtf8)
{
    const QString text = S("café Ω");
    EXPECT_EQ(EncodingFor(text, TextEncoding::Windows1252), TextEncoding::Utf8);
    EXPECT_EQ(EncodeText(text, TextEncoding::Windows1252), text.toUtf8());
    EXPECT_EQ(EncodingFor(S("café €"), TextEncoding::Windows1252), TextEncoding::Windows1252);
    EXPECT_EQ(EncodeText(S("x"), TextEncoding::Utf8Bom), QByteArray("\xEF\xBB\xBFx"));
}

class TextFileOnDisk : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(TextFileOnDisk, ReadAndWriteBackAreByteIdentical)
{
    const QByteArray files[] = {
        QByteArray("<STYLE>\r\n\tP { font-family: Caf\xE9; }\r\n</STYLE>\r\n"),
        QByteArray("<STYLE>\n\tP { font-family: Caf\xC3\xA9; }\n</STYLE>\n"),
        QByteArray("\xEF\xBB\xBF<STYLE>\r\n</STYLE>"),
    };
    for (const QByteArray &bytes : files) {
        const QString file = path("f.css");
        ASSERT_TRUE(writeBytes(file, bytes));
        TextFileContents contents;
        ASSERT_FALSE(ReadTextFile(file, contents).failed());
        ASSERT_FALSE(WriteTextFile(file, contents.text, contents.encoding).failed());
        EXPECT_EQ(readBytes(file), bytes);
    }
}

TEST_F(TextFileOnDisk, ReadFailuresLeaveTheContentsAlone)
{
    TextFileContents contents { S("before"), TextEncoding::Utf8Bom, {} };

    const QString missing = path("missing.css");
    IoError error = ReadTextFile(missing, contents);
    EXPECT_EQ(error.number, IoErrorNumber::FileNotFound);
    EXPECT_TRUE(error.description.contains(missing)) << error.description.toStdString();

    error = ReadTextFile(dir.path(), contents);
    EXPECT_EQ(error.number, IoErrorNumber::PathFileAccess);
    EXPECT_TRUE(error.description.contains(dir.path()));

    EXPECT_EQ(contents.text, S("before"));
    EXPECT_EQ(contents.encoding, TextEncoding::Utf8Bom);
}

TEST_F(TextFileOnDisk, WriteFailuresAreReportedAndLeaveTheOldFile)
{
    const QString existing = path("old.css");
    ASSERT_TRUE(writeBytes(existing, "old contents"));

    // A folder that does not exist, and a "folder" that is a regular file (fails also for root).
    const QString targets[] = { path("no/such/folder/new.css"), existing + QStringLiteral("/new.css") };
    for (const QString &target : targets) {
        const IoError error = WriteTextFile(target, S("new"), TextEncoding::Utf8);
        EXPECT_EQ(error.number, IoErrorNumber::PathNotFound) << target.toStdString();
        EXPECT_TRUE(error.description.contains(target));
    }
    // Onto a folder.
    EXPECT_EQ(WriteTextFile(dir.path(), S("new"), TextEncoding::Utf8).number, IoErrorNumber::PathFileAccess);

    EXPECT_EQ(readBytes(existing), QByteArray("old contents"));
}

TEST_F(TextFileOnDisk, WriteReplacesTheFileWhole)
{
    const QString file = path("a.css");
    ASSERT_TRUE(writeBytes(file, QByteArray(1000, 'x')));
    ASSERT_FALSE(WriteTextFile(file, S("é"), TextEncoding::Windows1252).failed());
    EXPECT_EQ(readBytes(file), QByteArray("\xE9"));
    // Either separator reaches the file system.
    QString backslashed = path("b.css");
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ASSERT_FALSE(WriteTextFile(backslashed, S("b"), TextEncoding::Utf8).failed());
    EXPECT_EQ(readBytes(path("b.css")), QByteArray("b"));
}
