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

// Files of several blocks (the reader decodes a megabyte at a time) read as DecodeText reads their
// bytes whole: characters of two, three and four bytes, and U+FEFF, cut at every place by some
// block's end; bytes that are not UTF-8 only after the first block; a sequence cut short at the end.
TEST_F(TextFileOnDisk, LongFilesReadAsTheirWholeBytesDecode)
{
    // Seven bytes a round, so that every byte of the round meets a block's end somewhere.
    QByteArray mixed;
    while (mixed.size() < 3 * 1024 * 1024 + 5)
        mixed.append("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBB\xBF" + QByteArray(mixed.size() % 7, 'b'));
    const QByteArray bom("\xEF\xBB\xBF");
    const struct Case {
        const char *what;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        { "UTF-8", mixed, TextEncoding::Utf8 },
        { "UTF-8 after a mark", bom + mixed, TextEncoding::Utf8Bom },
        { "a byte that is not UTF-8 after the first block", mixed + "\xE9", TextEncoding::Windows1252 },
        { "a sequence cut short at the end", mixed + "\xE2\x82", TextEncoding::Windows1252 },
        { "two marks", bom + bom + mixed, TextEncoding::Windows1252 },
        { "UTF-16 after its mark", QByteArray("\xFF\xFE") + QByteArray(2 * 1024 * 1024 + 2, 'a'),
          TextEncoding::Utf16LeBom },
    };
    for (const Case &c : cases) {
        const QString file = path("long.css");
        ASSERT_TRUE(writeBytes(file, c.bytes));
        TextFileContents contents;
        ASSERT_FALSE(ReadTextFile(file, contents).failed()) << c.what;
        TextEncoding expected = TextEncoding::Utf8;
        EXPECT_TRUE(contents.text == DecodeText(c.bytes, &expected)) << c.what;
        EXPECT_EQ(contents.encoding, expected) << c.what;
        EXPECT_EQ(contents.encoding, c.encoding) << c.what;
        EXPECT_EQ(contents.stamp.hash, HashBytes(c.bytes)) << c.what;
        EXPECT_EQ(contents.stamp.size, c.bytes.size()) << c.what;
    }
}

// A text given piece by piece is written as EncodeText writes it whole, in every encoding: a pair
// of UTF-16 halves split between two pieces stays one character, and so does one that a block's end
// (every megabyte) falls in: seven characters a round meet every block end at another place of the
// round. Windows-1252 gives way to UTF-8 for the whole text when its last piece holds a character
// outside it.
TEST_F(TextFileOnDisk, TextGivenInPiecesIsWrittenAsTheWholeText)
{
    QString repeated;
    while (repeated.size() < 7 * 1024 * 1024 + 3)
        repeated += S("\u00E9 \U0001F600 ab");
    const QStringList pieces = { S("a\xF0\x9F\x98\x80").left(2), S("\xF0\x9F\x98\x80").right(1), repeated,
                                 S("z") };
    QStringList outside = pieces;
    outside << S("\u0101");
    const TextEncoding encodings[] = { TextEncoding::Utf8,        TextEncoding::Utf8Bom,
                                       TextEncoding::Windows1252, TextEncoding::Utf16LeBom,
                                       TextEncoding::Utf16BeBom,  TextEncoding::Utf32LeBom,
                                       TextEncoding::Utf32BeBom };
    for (const QStringList &text : { pieces, outside, QStringList() }) {
        const TextSource source = [&text](const TextSink &sink) {
            for (const QString &piece : text)
                if (!sink(piece))
                    return false;
            return true;
        };
        for (const TextEncoding encoding : encodings) {
            const QString file = path("pieces.css");
            FileStamp written;
            ASSERT_FALSE(WriteTextFile(file, source, encoding, &written).failed());
            const QByteArray whole = EncodeText(text.join(QString()), encoding);
            EXPECT_TRUE(readBytes(file) == whole)
                << EncodingName(encoding).toStdString() << " " << text.size();
            EXPECT_EQ(written.hash, HashBytes(whole));
        }
    }
    // A source that stops short leaves the file as it was.
    const QString file = path("pieces.css");
    ASSERT_TRUE(writeBytes(file, "old"));
    const TextSource shortText = [](const TextSink &sink) {
        sink(S("new"));
        return false;
    };
    EXPECT_TRUE(WriteTextFile(file, shortText, TextEncoding::Utf8).failed());
    EXPECT_EQ(readBytes(file), QByteArray("old"));
    // Output that fails stops the source.
    int calls = 0;
    EXPECT_FALSE(EncodeTextPieces(
        [&pieces](const TextSink &sink) { return sink(pieces.at(2)) && sink(pieces.at(2)); },
        TextEncoding::Utf8, [&calls](QByteArrayView) { return ++calls > 1 ? false : true; }));
    EXPECT_EQ(calls, 2);
}
