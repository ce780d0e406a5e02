#include "common/test_parser_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Outcome runFormat(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(CORVANEL_BINARY_DIR "/corvanel-format"), args);
    Outcome r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QByteArray B(const char *text)
{
    return QByteArray(text);
}

class CorvanelFormat : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

const char kSheet[] =
    "<STYLE type=\"text/css\">\n<!--\n"
    "\tBODY {color: red; CURSOR: hand; padding: 5px; -webkit-box-shadow: 1px 1px #000}/* main */\n"
    "\tH1 { margin: 1px 2px }\n"
    "-->\n</STYLE>\n";

} // namespace

TEST_F(CorvanelFormat, BadUsageExitsWithTwo)
{
    const QString file = write(QStringLiteral("a.css"), B(kSheet));
    const QList<QStringList> cases = {
        {},
        { QStringLiteral("--layout"), QStringLiteral("4"), file },
        { QStringLiteral("--layout") },
        { QStringLiteral("--hidden-entry"), QStringLiteral("maybe"), file },
        { QStringLiteral("--bare-css"), QStringLiteral("1"), file },
        { QStringLiteral("--frobnicate"), file },
        { QStringLiteral("--in-place"), QStringLiteral("--entries"), file },
        { QStringLiteral("--definition") },
        { QStringLiteral("--values"), QStringLiteral("{}"), file },
        { file, file },
        { QStringLiteral("--in-place") },
    };
    for (const QStringList &args : cases) {
        const Outcome r = runFormat(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains("usage:")) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CorvanelFormat, UnreadableOrUnwritableFileExitsWithOne)
{
    for (const QStringList &args : { QStringList { dir.filePath(QStringLiteral("missing.css")) },
                                     QStringList { QStringLiteral("--entries"), dir.path() } }) {
        const Outcome r = runFormat(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(r.err.contains("usage:"));
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A file that reads but cannot be written in place (a folder no one may create files in).
    if (QFileInfo::exists(QStringLiteral("/proc/version"))) {
        const Outcome r = runFormat({ QStringLiteral("--bare-css"), QStringLiteral("no"),
                                      QStringLiteral("--in-place"), QStringLiteral("/proc/version") });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST_F(CorvanelFormat, PrintsAndSavesTheStyleSheet)
{
    // Every entry composed where it stands; the file keeps its form and its LF line breaks (the
    // whole sheet used to be rewritten with CR LF breaks and one more line break at the end).
    const QString file = write(QStringLiteral("a.css"), B(kSheet));
    const QByteArray expected = B(
        "<STYLE type=\"text/css\">\n<!--\n"
        "\tBODY\n"
        "\t{ color: red; CURSOR: hand; padding: 5px; -webkit-box-shadow: 1px 1px #000;}/* main */\n"
        "\tH1\n"
        "\t{ margin-top: 1px; margin-right: 2px; margin-bottom: 1px; margin-left: 2px;}\n"
        "-->\n</STYLE>\n");
    const Outcome printed = runFormat({ QStringLiteral("--layout"), QStringLiteral("3"),
                                        QStringLiteral("--hidden-entry"), QStringLiteral("no"), file });
    EXPECT_EQ(printed.exitCode, 0);
    EXPECT_EQ(printed.out, expected);
    EXPECT_TRUE(printed.err.isEmpty());

    // In place: the same text; doing it again changes nothing.
    for (int pass = 0; pass < 2; ++pass) {
        const Outcome saved = runFormat({ QStringLiteral("--layout"), QStringLiteral("3"),
                                          QStringLiteral("--hidden-entry"), QStringLiteral("no"),
                                          QStringLiteral("--in-place"), file });
        EXPECT_EQ(saved.exitCode, 0);
        EXPECT_TRUE(saved.out.isEmpty());
        EXPECT_EQ(read(file), expected);
    }

    // The placeholder entry by default, in a STYLE block, before the first rule.
    const Outcome withPlaceholder = runFormat({ QStringLiteral("--layout"), QStringLiteral("3"), file });
    EXPECT_TRUE(withPlaceholder.out.startsWith(
        B("<STYLE type=\"text/css\">\n<!--\n\t.StyleSheetHiddenPlaceHolder { display: none; }\n\n\tBODY\n")));
}

// The scriptable edits change only the entries they name; the old result of each case is noted.
TEST_F(CorvanelFormat, EditsChangeOnlyWhatTheyName)
{
    const struct {
        const char *what;
        const char *text;
        std::vector<const char *> args;
        const char *expected;
    } cases[] = {
        { // old: STYLE wrapper, CR LF, licence behind @charset, "@import" no longer leading
          "a plain CSS file stays plain CSS",
          "@charset \"utf-8\";\n/*! licence */\n@import url(a.css);\n.btn-primary { color: red }\n/* a "
          "*/\n/* b */\nP{margin:0}",
          { "--layout", "3", "--set", ".btn-primary", "color: white; background-color: navy" },
          "@charset \"utf-8\";\n/*! licence */\n@import url(a.css);\n.btn-primary\n{ color: white; "
          "background-color: navy;}\n/* a */\n/* b */\nP{margin:0}" },
        { "set, rename and remove in order; set of a new name appends",
          "A { a: 1 }\r\nB { b: 2 }\r\nC { c: 3 }\r\n",
          { "--layout", "3", "--rename", "A", "a", "--remove", "B", "--set", "D", "color: red" },
          "a { a: 1 }\r\nC { c: 3 }\r\n\r\nD\r\n{ color: red;}\r\n" },
        { // old: B and C gone, exit 0
          "an unclosed comment keeps what follows it",
          "A { color: red } /* oops\nB { color: blue }\nC { x: y }\n",
          { "--rename", "A", "a" },
          "a { color: red } /* oops\nB { color: blue }\nC { x: y }\n" },
        { // old: the page was cut down to its STYLE block
          "a page keeps everything outside its STYLE block",
          "<html><head><title>t</title><STYLE>\n<!--\n\tP "
          "{a:b}\n-->\n</STYLE></head><body><p>x</p></body></html>\n",
          { "--remove", "P" },
          "<html><head><title>t</title><STYLE>\n<!--\n-->\n</STYLE></head><body><p>x</p></body></html>\n" },
    };
    for (const auto &c : cases) {
        const QString file = write(QStringLiteral("e.css"), B(c.text));
        QStringList args;
        for (const char *arg : c.args)
            args << QString::fromUtf8(arg);
        args << file;
        const Outcome printed = runFormat(args);
        EXPECT_EQ(printed.exitCode, 0) << c.what << printed.err.constData();
        EXPECT_EQ(printed.out, B(c.expected)) << c.what;
        args.insert(0, QStringLiteral("--in-place"));
        EXPECT_EQ(runFormat(args).exitCode, 0) << c.what;
        EXPECT_EQ(read(file), B(c.expected)) << c.what;
    }

    const QString file = write(QStringLiteral("f.css"), B("A { a: 1 }\n"));
    const Outcome missing = runFormat(
        { QStringLiteral("--in-place"), QStringLiteral("--remove"), QStringLiteral("B"), file });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("no entry is named \"B\""));
    EXPECT_EQ(read(file), B("A { a: 1 }\n"));
    EXPECT_EQ(runFormat({ QStringLiteral("--entries"), QStringLiteral("--set"), QStringLiteral("A"),
                          QStringLiteral("x: y"), file })
                  .exitCode,
              2);
}

// Every real style sheet: --set of its last plain rule changes only that rule's text.
TEST_F(CorvanelFormat, SetOnRealStyleSheetsChangesOnlyThatRule)
{
    const QDir frameworks(QStringLiteral(CORVANEL_TEST_DATA "/frameworks"));
    for (const QString &name : frameworks.entryList({ QStringLiteral("*.css") }, QDir::Files, QDir::Name)) {
        const QByteArray original = read(frameworks.filePath(name));
        const QString copy = write(name, original);
        const Outcome unchanged = runFormat(
            { QStringLiteral("--rename"), QStringLiteral("no-such-entry-x"), QStringLiteral("y"), copy });
        EXPECT_EQ(unchanged.exitCode, 1) << name.toStdString();
        // The last rule of the file: its selector stands before the last "{" outside @-blocks.
        const qsizetype close = original.lastIndexOf('}');
        const qsizetype open = original.lastIndexOf('{', close);
        qsizetype start = open;
        while (start > 0 && original.at(start - 1) != '}' && original.at(start - 1) != ';'
               && original.at(start - 1) != '/')
            --start;
        const QByteArray selector = original.mid(start, open - start).trimmed();
        // A file ending in a block (@media) has no plain rule last.
        if (original.mid(close + 1).trimmed().size() > 0 || selector.startsWith('@') || selector.contains('/')
            || original.mid(open + 1, close - open - 1).contains('}'))
            continue;
        const Outcome set = runFormat(
            { QStringLiteral("--set"), QString::fromUtf8(selector), QStringLiteral("color: #123456"), copy });
        ASSERT_EQ(set.exitCode, 0) << name.toStdString() << set.err.constData();
        const qsizetype selectorStart = original.indexOf(selector, start);
        EXPECT_EQ(set.out.left(selectorStart), original.left(selectorStart)) << name.toStdString();
        EXPECT_TRUE(set.out.mid(selectorStart).contains("color: #123456;")) << name.toStdString();
        EXPECT_EQ(set.out.right(original.size() - close - 1), original.mid(close + 1)) << name.toStdString();
    }
}

TEST_F(CorvanelFormat, KeepsTheFilesEncoding)
{
    // "é" as a single Windows-1252 byte in a comment, and as UTF-8 with a byte-order mark.
    const QString ansi = write(QStringLiteral("ansi.css"),
                               B("<STYLE>\n<!--\nP {color: red}/* caf\xe9 */\n-->\n</STYLE>"));
    const QString bom = write(QStringLiteral("bom.css"),
                              B("\xef\xbb\xbf<STYLE>\n<!--\nP {color: red}/* caf\xc3\xa9 */\n-->\n</STYLE>"));
    const Outcome a = runFormat({ ansi });
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_TRUE(a.out.contains("/* caf\xe9 */\n"));
    const Outcome b = runFormat({ bom });
    EXPECT_TRUE(b.out.startsWith("\xef\xbb\xbf<STYLE>"));
    EXPECT_TRUE(b.out.contains("/* caf\xc3\xa9 */\n"));
}

// A sheet of many blocks is written a block at a time, yet as one text: a Windows-1252 sheet that an
// edit gives a character outside it is written whole in UTF-8, from its first byte on, printed and
// in place alike; composed in place it is what printing it gives.
TEST_F(CorvanelFormat, LongSheetsAreWrittenAsOneText)
{
    QByteArray sheet = B("P { color: red }/* caf\xe9 */\n");
    for (int i = 0; sheet.size() < 3 * 1024 * 1024; ++i)
        sheet += ".r" + QByteArray::number(i) + " { color: red }\n";
    const QString file = write(QStringLiteral("long.css"), sheet);
    const QStringList edit = { QStringLiteral("--set"), QStringLiteral(".new"),
                               QString::fromUtf8("content: \"\xc4\x81\"") };

    const Outcome printed = runFormat(edit + QStringList { file });
    EXPECT_EQ(printed.exitCode, 0);
    const QByteArray asUtf8 = QString::fromLatin1(sheet).toUtf8();
    EXPECT_TRUE(printed.out.startsWith(asUtf8.chopped(1))) << printed.out.left(40).toStdString();
    EXPECT_TRUE(printed.out.contains("content: \"\xc4\x81\";"));
    ASSERT_EQ(runFormat(QStringList { QStringLiteral("--in-place") } + edit + QStringList { file }).exitCode,
              0);
    EXPECT_EQ(read(file), printed.out);

    const QStringList layout = { QStringLiteral("--layout"), QStringLiteral("2") };
    const Outcome composed = runFormat(layout + QStringList { file });
    ASSERT_EQ(runFormat(layout + QStringList { QStringLiteral("--in-place"), file }).exitCode, 0);
    EXPECT_EQ(read(file), composed.out);
    EXPECT_GT(composed.out.size(), printed.out.size());
}

TEST_F(CorvanelFormat, ReaderMessagesAndQuestion)
{
    const QString broken = write(QStringLiteral("broken.css"),
                                 B("<STYLE>\n<!--\nP {color: red}\nH1 {color: blue\n-->\n</STYLE>"));
    const Outcome r = runFormat({ QStringLiteral("--entries"), broken });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.startsWith("warning: This file has a problem, the brace count does not match.\n"));
    EXPECT_TRUE(r.out.startsWith("P\t{color: red}\t\n"));

    const QString bare = write(QStringLiteral("bare.css"), B("P {color: red}\nH1 {color: blue}\r\n"));
    const Outcome yes = runFormat({ QStringLiteral("--entries"), bare });
    EXPECT_EQ(yes.out, B("P\t{color: red}\t\nH1\t{color: blue}\t\n"));
    const Outcome no = runFormat(
        { QStringLiteral("--entries"), QStringLiteral("--bare-css"), QStringLiteral("no"), bare });
    // Answering No keeps the whole text as one entry (it used to be dropped).
    EXPECT_EQ(no.exitCode, 0);
    EXPECT_EQ(no.out, B("P {color: red}\t\t\n"));
}

TEST_F(CorvanelFormat, EntriesAreEscaped)
{
    const QString file = write(
        QStringLiteral("e.css"),
        B("<STYLE>\n<!--\nP {\r\n\tbackground: url(c:\\x.gif)}/* a */\n-->\n</STYLE>"));
    const Outcome r = runFormat({ QStringLiteral("--entries"), file });
    EXPECT_EQ(r.out, B("P\t{\\r\\n\\tbackground: url(c:\\\\x.gif)}\t/* a */\n"));
}

TEST(CorvanelFormatText, DefinitionAndValues)
{
    struct Case {
        QStringList args;
        const char *expected;
    };
    const QList<Case> cases = {
        { { QStringLiteral("--definition"), QStringLiteral("{ color: red; cursor: hand }") },
          "{\t\t\r\n\t\tcolor: red;\r\n\t\tcursor: hand;\r\n\t\t}\n" },
        { { QStringLiteral("--layout"), QStringLiteral("2"), QStringLiteral("--composite-background"),
            QStringLiteral("--no-font-quotes"), QStringLiteral("--definition"),
            QStringLiteral("{ font-family: Arial, serif; background-color: red; background-image: a.gif }") },
          "{\r\n\t\t font-family: Arial, serif; background-color: red; background-image: a.gif;\r\n\t\t}\n" },
        { { QStringLiteral("--definition"), QStringLiteral("no braces: here") }, "\n" },
        { { QStringLiteral("--values"),
            QStringLiteral(
                "{ margin: 1px 2px; font-family: Arial, serif; border-color: red; cursor: hand }") },
          "lstFonts[1]\tArial\ncboGenericFamily\tserif\nmargin.top\t1px\nmargin.right\t2px\nmargin."
          "bottom\t1px\n"
          "margin.left\t2px\nborder-color.top\tred\nother[1]\tcursor: hand\n" },
        { { QStringLiteral("--values"),
            QStringLiteral("{ clip: rect (1px 2px 3px 4px); background: url(b.gif) #00ff00 fixed }") },
          "cboColourBackground\t#00ff00\ntxtBackgroundImage\turl(b.gif)\ncboBackgroundAttachment\tfixed\n"
          "cboClip\trect\ncboClipTop\t1px\ncboClipRight\t2px\ncboClipBottom\t3px\ncboClipLeft\t4px\n" },
        { { QStringLiteral("--values"), QStringLiteral("{}") }, "" },
    };
    for (const Case &c : cases) {
        const Outcome r = runFormat(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.out, B(c.expected)) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}
