// The style sheet text and its edits: what a save writes is the text read, with only the edited
// entry's text changed.

#include "css/StyleSheetText.h"
#include "common/test_parser_support.h"
#include "core/TextFile.h"
#include "css/DefinitionFormatter.h"
#include "css/StyleHeader.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstring>

using namespace corvanel;

namespace {

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

QString applied(const StyleSheetText &sheet, const TextChange &change)
{
    QString text = sheet.text;
    change.applyTo(text);
    return text;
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

const DefinitionFormatter kLayout3(3, CompositionOptions());

TEST(StyleSheetText, ReadsFormLineBreaksAndSpans)
{
    const StyleSheetText css = StyleSheetText::Read(
        q("/*! lic */\r\n@charset \"x\";\r\nA { color: red }/* a */\r\n"));
    EXPECT_EQ(css.form, SheetForm::Css);
    EXPECT_EQ(css.lineBreak, q("\r\n"));
    ASSERT_EQ(css.entries.size(), 2u);
    EXPECT_EQ(css.entries[0].kind, SheetEntry::Statement);
    const EntrySpans a = css.SpansOf(1);
    EXPECT_EQ(css.text.mid(a.start, a.end - a.start), q("A { color: red }"));
    EXPECT_EQ(css.text.mid(a.nameStart, a.nameEnd - a.nameStart), q("A"));
    EXPECT_EQ(css.text.mid(a.commentStart, a.commentEnd - a.commentStart), q("/* a */"));
    EXPECT_EQ(css.StyleOf(0)->Comment(), q("/*! lic */"));

    // The first entry, with no comment after it, takes the one inside its definition; it keeps it
    // when a later entry changes, and gives it up for one written after it.
    StyleSheetText first = StyleSheetText::Read(q("A { color: red /* in */ }\nB { }\nC { }\n"));
    EXPECT_EQ(first.StyleOf(0)->Comment(), q("/* in */"));
    first.Apply({ first.text.indexOf(q("C {")), QString(), q("/* c */ ") });
    EXPECT_EQ(first.StyleOf(0)->Comment(), q("/* in */"));
    EXPECT_EQ(first.StyleOf(1)->Comment(), q("/* c */"));
    first.Apply({ first.text.indexOf(q("\nB")), QString(), q(" /* a */") });
    EXPECT_EQ(first.StyleOf(0)->Comment(), q("/* a */"));
    EXPECT_EQ(first.SpansOf(0).commentStart, first.text.indexOf(q("/* a */")));

    const StyleSheetText page = StyleSheetText::Read(
        q("<html><head><title>t</title>\n<STYLE title=\"x\">\n<!--\n\t.StyleSheetHiddenPlaceHolder { "
          "display: none; }\n"
          "\tP { margin: 0 }\n-->\n</STYLE></head><body>b</body></html>\n"));
    EXPECT_EQ(page.form, SheetForm::StyleBlock);
    EXPECT_EQ(page.header, q("<STYLE title=\"x\">"));
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.StyleOf(0)->StyleName(), q("P"));
    EXPECT_GE(page.hiddenStart, 0);
    EXPECT_EQ(page.text.mid(page.rulesEnd, 3), q("-->"));
}

// The faults of the old whole-file rewrite, each as the text it was given, the edit, and what now
// comes out. The old result is noted with each case.
TEST(StyleSheetText, EditsChangeOnlyTheirEntry)
{
    const DefinitionFormatter formatter(3, CompositionOptions());
    struct Case {
        const char *what;
        const char *text;
        bool readAsCss;
        std::function<TextChange(const StyleSheetText &)> edit;
        const char *expected;
    } cases[] = {
        { // old: STYLE wrapper, CR LF, licence moved behind @charset, comment "two" lost
          "plain CSS keeps its form, licence, statements and every comment",
          "@charset \"utf-8\";\n/*! licence */\n@import url(a.css);\nA{color:red}\n/* one */\n/* two "
          "*/\nB{color:blue}\n",
          true,
          [&](const StyleSheetText &s) {
              return EditEntryChange(s, 2, q("A"), formatter.Format(q("{color:green}")),
                                     s.StyleOf(2)->Comment());
          },
          "@charset \"utf-8\";\n/*! licence */\n@import url(a.css);\nA\n{ color: green;}\n/* one */\n/* two "
          "*/\nB{color:blue}\n" },
        { // old: "/*rtl:ignore*/" became "/*rtl: ignore*/" in every entry
          "a comment inside another entry's definition stays as written",
          "A { left: 0 /*rtl:ignore*/ }\nB { color: red }", true,
          [](const StyleSheetText &s) { return RenameEntryChange(s, 1, q("b")); },
          "A { left: 0 /*rtl:ignore*/ }\nb { color: red }" },
        { // old: B and C dropped without a message
          "text after an unclosed comment is kept as one entry",
          "A { color: red } /* oops\nB { color: blue }\nC { x: y }\n", true,
          [](const StyleSheetText &s) { return RenameEntryChange(s, 0, q("a")); },
          "a { color: red } /* oops\nB { color: blue }\nC { x: y }\n" },
        { // old: rules 2-4 removed
          "text after an unclosed brace is kept as one entry",
          "A { a: 1 }\r\nB { b: 2\r\nC { c: 3 }\r\nD { d: 4 }\r\n", true,
          [](const StyleSheetText &s) { return NewEntryChange(s, q("E"), q("{ e: 5;}"), QString()); },
          "A { a: 1 }\r\n\r\nE\r\n{ e: 5;}\r\nB { b: 2\r\nC { c: 3 }\r\nD { d: 4 }\r\n" },
        { // old: the window was empty and the save wrote the new rule alone
          "answering No keeps the whole text", "not css at all\nA { b: c }\n", false,
          [](const StyleSheetText &s) { return NewEntryChange(s, q("N"), q("{ x: y;}"), QString()); },
          "N\n{ x: y;}\n\nnot css at all\nA { b: c }\n" },
        { // old: the page was cut down to its STYLE block
          "a page keeps everything around its STYLE block",
          "<html><head><STYLE>\n<!--\n\tP { a: b }\n-->\n</STYLE></head><body>x</body></html>", true,
          [](const StyleSheetText &s) { return NewEntryChange(s, q("H1"), q("{ c: d;}"), q("note")); },
          "<html><head><STYLE>\n<!--\n\tP { a: b }\n\n\tH1\n\t{ c: d;}/* note "
          "*/\n-->\n</STYLE></head><body>x</body></html>" },
        { "a removal takes the entry's line and nothing else",
          "/* head */\nA { a: 1 }\n  B { b: 2 }\n/* tail */\nC { c: 3 }", true,
          [](const StyleSheetText &s) { return RemoveEntryChange(s, 1); },
          "/* head */\nA { a: 1 }\n/* tail */\nC { c: 3 }" },
        { "a removal in the middle of a line takes only the entry", "A{a:1}B{b:2}C{c:3}", true,
          [](const StyleSheetText &s) { return RemoveEntryChange(s, 1); }, "A{a:1}C{c:3}" },
        { "a changed comment replaces only the comment", "A { a: 1 }/* old */\nB { b: 2 }\n", true,
          [](const StyleSheetText &s) { return EditEntryChange(s, 0, q("A"), q("{ a: 1 }"), q("new")); },
          "A { a: 1 }/* new */\nB { b: 2 }\n" },
        { "an empty style sheet gets its first entry and a final line break", "", true,
          [](const StyleSheetText &s) { return NewEntryChange(s, q("P"), q("{ a: b;}"), QString()); },
          "P\n{ a: b;}\n" },
        { "a header change replaces only the STYLE tag", "<STYLE>\n<!--\nP {a:b}\n-->\n</STYLE>", true,
          [](const StyleSheetText &s) { return HeaderChange(s, q("<STYLE title=\"t\">")); },
          "<STYLE title=\"t\">\n<!--\nP {a:b}\n-->\n</STYLE>" },
    };
    for (const Case &c : cases) {
        const StyleSheetText sheet = StyleSheetText::Read(q(c.text), c.readAsCss);
        EXPECT_EQ(applied(sheet, c.edit(sheet)), q(c.expected)) << c.what;
    }
}

TEST(StyleSheetText, UnmatchedBracesNameTheirLine)
{
    const struct {
        const char *text;
        qsizetype line;
        std::size_t entries;
    } cases[] = {
        { "A { a: 1 }\nB { b: 2 }", 0, 2 },
        { "A { a: 1 }\n\nB { b: 2\nC { c: 3 }", 3, 2 },
        { "A { a: 1 }\n}\nC { c: 3 }", 2, 2 },
    };
    for (const auto &c : cases) {
        const StyleSheetText sheet = StyleSheetText::Read(q(c.text));
        EXPECT_EQ(sheet.problemLine, c.line) << c.text;
        EXPECT_EQ(sheet.bracesMatch, c.line == 0) << c.text;
        EXPECT_EQ(sheet.entries.size(), c.entries) << c.text;
    }
    EXPECT_TRUE(BraceProblemMessage(3).contains(q("line 3")));
}

TEST(StyleSheetText, ReformatComposesEntriesInPlaceAndKeepsTheRest)
{
    const StyleSheetText sheet = StyleSheetText::Read(
        q("/* lic */\n@import url(x.css);\nA{margin:1px}/* a */\n/* between */\n@media print { B { c: d } "
          "}\nC{color:red}"));
    EXPECT_EQ(
        ReformattedText(sheet, kLayout3, true),
        q("/* lic */\n@import url(x.css);\nA\n{ margin-top: 1px; margin-right: 1px; margin-bottom: 1px; "
          "margin-left: 1px;}/* a */\n/* between */\n@media print { B { c: d } }\nC\n{ color: red;}"));

    // In a STYLE block the hidden entry follows the option.
    const StyleSheetText block = StyleSheetText::Read(
        q("<STYLE>\n<!--\n@charset \"x\";\n\tP {a:b}\n-->\n</STYLE>\n"));
    const QString with = ReformattedText(block, kLayout3, true);
    EXPECT_EQ(with,
              q("<STYLE>\n<!--\n@charset \"x\";\n\t.StyleSheetHiddenPlaceHolder { display: none; "
                "}\n\n\tP\n\t{ a: b;}\n-->\n</STYLE>\n"));
    EXPECT_EQ(ReformattedText(StyleSheetText::Read(with), kLayout3, false),
              q("<STYLE>\n<!--\n@charset \"x\";\n\tP\n\t{ a: b;}\n-->\n</STYLE>\n"));
}

// The real style sheets: every edit changes only its entry's text, and every comment stays.
TEST(StyleSheetText, RealStyleSheetsKeepEverythingTheyDoNotEdit)
{
    const QDir dir(QStringLiteral(CORVANEL_TEST_DATA "/frameworks"));
    const QStringList files = dir.entryList({ QStringLiteral("*.css") }, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 8) << "scripts/fetch-corpus.sh puts the style sheets in place";
    for (const QString &file : files) {
        TextFileContents contents;
        ASSERT_FALSE(ReadTextFile(dir.filePath(file), contents)) << file.toStdString();
        const StyleSheetText sheet = StyleSheetText::Read(contents.text);
        EXPECT_EQ(sheet.text, contents.text);
        EXPECT_EQ(EncodeText(sheet.text, contents.encoding), [&] {
            QFile f(dir.filePath(file));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }()) << file.toStdString();
        ASSERT_TRUE(sheet.bracesMatch) << file.toStdString();
        const QStringList comments = commentsOf(sheet.text);

        // The spans stand in order, inside the text; between them only spaces and comments.
        qsizetype at = 0;
        for (const SheetEntry &entry : sheet.entries) {
            ASSERT_LE(at, entry.start) << file.toStdString();
            ASSERT_LE(entry.start, entry.end);
            EXPECT_TRUE(StyleSheetText::Read(sheet.text.mid(at, entry.start - at)).entries.empty())
                << file.toStdString() << " at " << at;
            at = entry.end;
        }

        qsizetype last = -1;
        for (qsizetype i = qsizetype(sheet.entries.size()) - 1; i >= 0 && last < 0; --i)
            if (sheet.entries[std::size_t(i)].kind == SheetEntry::Rule)
                last = i;
        ASSERT_GE(last, 0) << file.toStdString();
        const SheetEntry &rule = sheet.entries[std::size_t(last)];

        const QString set = applied(sheet,
                                    EditEntryChange(sheet, last, sheet.StyleOf(last)->StyleName(),
                                                    q("{ color: #123456;}"), sheet.StyleOf(last)->Comment()));
        const qsizetype tail = sheet.text.size() - rule.end;
        EXPECT_EQ(set.left(rule.start), sheet.text.left(rule.start)) << file.toStdString();
        EXPECT_EQ(set.right(tail), sheet.text.right(tail)) << file.toStdString();
        EXPECT_TRUE(set.mid(rule.start, set.size() - tail - rule.start).contains(q("color: #123456;")));
        EXPECT_EQ(commentsOf(set).size(),
                  comments.size() - commentsOf(sheet.text.mid(rule.start, rule.end - rule.start)).size());

        const TextChange removal = RemoveEntryChange(sheet, last);
        EXPECT_LE(removal.position, rule.start);
        EXPECT_EQ(removal.removed.trimmed(), sheet.text.mid(rule.start, rule.end - rule.start))
            << file.toStdString();
        const QString removed = applied(sheet, removal);
        EXPECT_EQ(StyleSheetText::Read(removed).entries.size(), sheet.entries.size() - 1)
            << file.toStdString();
        EXPECT_EQ(commentsOf(removed).size(), comments.size() - commentsOf(removal.removed).size());

        // Reformatting keeps every comment between the entries.
        const QString reformatted = ReformattedText(sheet, kLayout3, false);
        EXPECT_EQ(StyleSheetText::Read(reformatted).entries.size(), sheet.entries.size())
            << file.toStdString();
        QStringList between;
        at = 0;
        for (const SheetEntry &entry : sheet.entries) {
            between << commentsOf(sheet.text.mid(at, entry.start - at));
            at = entry.end;
        }
        between << commentsOf(sheet.text.mid(at));
        for (const QString &comment : between)
            ASSERT_TRUE(reformatted.contains(comment)) << file.toStdString() << ": " << comment.toStdString();
    }
}

// Everything Read gives, as text, for comparing two readings.
std::string Described(const StyleSheetText &s)
{
    QString out = QStringLiteral("form %1 header [%2] %3-%4 rules %5-%6 hidden %7-%8 braces %9 line %10\n")
                      .arg(int(s.form))
                      .arg(s.header)
                      .arg(s.headerStart)
                      .arg(s.headerEnd)
                      .arg(s.rulesStart)
                      .arg(s.rulesEnd)
                      .arg(s.hiddenStart)
                      .arg(s.hiddenEnd)
                      .arg(s.bracesMatch)
                      .arg(s.problemLine);
    for (qsizetype i = 0; i < qsizetype(s.entries.size()); ++i) {
        const EntrySpans e = s.SpansOf(i);
        const std::shared_ptr<clsStyle> style = s.StyleOf(i);
        out += QStringLiteral("%1 %2-%3 name %4-%5 def %6-%7 comment %8-%9 [%10|%11|%12|%13%14]\n")
                   .arg(int(s.entries[std::size_t(i)].kind))
                   .arg(e.start)
                   .arg(e.end)
                   .arg(e.nameStart)
                   .arg(e.nameEnd)
                   .arg(e.definitionStart)
                   .arg(e.definitionEnd)
                   .arg(e.commentStart)
                   .arg(e.commentEnd)
                   .arg(style->StyleName(), style->StyleText(), style->Comment())
                   .arg(style->HoldsNestedRules())
                   .arg(style->IsStatement());
    }
    return out.toStdString();
}

// Reading only the entries around a change gives what reading the whole text again gives, for
// every kind of change: typing inside a rule, between rules, braces and parentheses opened and
// closed, comments and strings begun and ended, STYLE marks made and unmade. The edits are
// random but the same in every run, and each one builds on the ones before it.
TEST(StyleSheetText, ReadingAroundAChangeGivesWhatReadingEverythingGives)
{
    const char *const pieces[] = { "x",
                                   " ",
                                   "\n",
                                   "\r\n",
                                   "{",
                                   "}",
                                   ";",
                                   "(",
                                   ")",
                                   "/*",
                                   "*/",
                                   "\"",
                                   "'",
                                   "\\",
                                   "@media a {",
                                   "@import url(x);",
                                   "<",
                                   ">",
                                   "-->",
                                   "<STYLE>",
                                   ": red",
                                   "P { a: b }",
                                   ".StyleSheetHiddenPlaceHolder { display: none; }" };
    std::vector<std::pair<QString, int>> texts = {
        { q("<STYLE type=\"text/css\">\r\n<!--\r\n\t.StyleSheetHiddenPlaceHolder { display: none; "
            "}\r\n\tBODY\r\n\t{ color: red; }/* main */\r\n\r\n\tH1 { a: b }\r\n\tP { c: d } /* p "
            "*/\r\n-->\r\n</style>\r\n"),
          600 },
        { q("/* lic */\n@charset \"x\";\nA { a: url(a;b) } /* a */\n/* b */\nB{b:1}C{c:2};;D{d:3}\n@media "
            "print { E { e: 4 } }\nF { f: \"}\" }\n"),
          600 },
        { q("<style>\nA { a: 1 }\nB { b: 2 }\n</style>\n"), 300 },
        { q("<html><head><STYLE>\n<!--\nP { a: b }\nH1 { c: d }\n-->\n</STYLE></head><body>x</body></html>"),
          300 },
        { q("A { a: 1 }\nB { b: 2\nC { c: 3 }\n"), 300 },
        { q("A { a: 1 } /* open\nB { b: 2 }\n"), 300 },
        { q(""), 300 },
    };
    TextFileContents three;
    ASSERT_FALSE(ReadTextFile(QStringLiteral(CORVANEL_TEST_DATA "/stylesheet/three.css"), three));
    texts.push_back({ three.text, 600 });
    const QDir dir(QStringLiteral(CORVANEL_TEST_DATA "/frameworks"));
    for (const QString &file : dir.entryList({ QStringLiteral("*.css") }, QDir::Files, QDir::Name)) {
        TextFileContents contents;
        ASSERT_FALSE(ReadTextFile(dir.filePath(file), contents));
        texts.push_back({ contents.text, 25 });
    }
    quint32 seed = 12345;
    const auto random = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return below == 0 ? 0 : (seed >> 8) % below;
    };
    for (const auto &[start, edits] : texts) {
        StyleSheetText sheet = StyleSheetText::Read(start);
        qsizetype at = sheet.text.size() / 2;
        for (int n = 0; n < edits; ++n) {
            // Often near the edit before, often anywhere.
            const qsizetype size = sheet.text.size();
            if (random(2) == 0 || size == 0)
                at = qsizetype(random(quint32(size + 1)));
            else
                at = std::clamp<qsizetype>(at + qsizetype(random(21)) - 10, 0, size);
            TextChange change { at, QString(), QString() };
            const quint32 kind = random(3);
            if (kind != 0)
                change.inserted = q(pieces[random(sizeof pieces / sizeof pieces[0])]);
            if (kind != 1)
                change.removed = sheet.text.mid(at, qsizetype(random(6)));
            const StyleSheetText before = sheet;
            const EntrySplice splice = sheet.Apply(change);
            QString text = before.text;
            change.applyTo(text);
            const StyleSheetText whole = StyleSheetText::Read(text);
            ASSERT_EQ(sheet.text, text);
            ASSERT_EQ(Described(sheet), Described(whole))
                << "edit " << n << " at " << at << " of " << before.text.size() << ": ["
                << change.removed.toStdString() << "] -> [" << change.inserted.toStdString() << "]";
            // The entries outside the splice are the ones of before, the later ones moved by the change.
            ASSERT_EQ(qsizetype(before.entries.size()) - splice.removed + splice.inserted,
                      qsizetype(sheet.entries.size()));
            const auto same = [](const SheetEntry &a, const SheetEntry &b, qsizetype moved) {
                return a.kind == b.kind && a.start == b.start + moved && a.end == b.end + moved;
            };
            const qsizetype delta = change.inserted.size() - change.removed.size();
            for (qsizetype i = 0; i < splice.first; ++i)
                ASSERT_TRUE(same(sheet.entries[std::size_t(i)], before.entries[std::size_t(i)], 0));
            for (qsizetype i = splice.first + splice.inserted; i < qsizetype(sheet.entries.size()); ++i)
                ASSERT_TRUE(same(sheet.entries[std::size_t(i)],
                                 before.entries[std::size_t(i - splice.inserted + splice.removed)], delta));
            at += change.inserted.size();
        }
    }
}

// A long sheet is read a few thousand pieces at a time: every entry keeps its name, definition and
// comment wherever those batches end, with the first entry's comment before its name, lone ";"
// between entries, statements, and the hidden entry among them; reading around a change there
// gives what reading everything gives.
TEST(StyleSheetText, LongSheetsReadAsShortOnes)
{
    struct Expected {
        QString name, definition, comment;
    };
    std::vector<Expected> expected;
    QString text = q("/* first */\n");
    for (int i = 0; i < 13000; ++i) {
        const QString n = QString::number(i);
        Expected e;
        if (i == 4095 || i == 8190) {
            // Only the first one is the hidden entry; a second one is an entry as any other.
            text += q(".StyleSheetHiddenPlaceHolder { display: none; }\n");
            if (i == 4095)
                continue;
            e = { q(".StyleSheetHiddenPlaceHolder"), q("{ display: none; }"), QString() };
            expected.push_back(e);
            continue;
        }
        if (i % 7 == 3) {
            e.name = q("@import url(x") + n + q(".css);");
            text += e.name;
        } else {
            e.name = q(".r") + n;
            e.definition = q("{ a: ") + n + q(" }");
            text += e.name + q(" ") + e.definition;
        }
        if (i % 5 == 0)
            text += q(" ;");
        if (i % 3 == 0 && i > 0) {
            e.comment = q("/* c") + n + q(" */");
            text += q(" ") + e.comment;
        }
        if (i == 0)
            e.comment = q("/* first */");
        text += q("\n");
        expected.push_back(e);
    }
    const StyleSheetText sheet = StyleSheetText::Read(text);
    EXPECT_EQ(sheet.hiddenStart, text.indexOf(q(".StyleSheetHiddenPlaceHolder")));
    ASSERT_EQ(sheet.entries.size(), expected.size());
    for (qsizetype i = 0; i < qsizetype(expected.size()); ++i) {
        const std::shared_ptr<clsStyle> style = sheet.StyleOf(i);
        const Expected &e = expected[std::size_t(i)];
        ASSERT_EQ(style->StyleName(), e.name) << i;
        ASSERT_EQ(style->StyleText(), e.definition) << i;
        ASSERT_EQ(style->Comment(), e.comment) << i;
        ASSERT_EQ(sheet.NameOf(i), e.name) << i;
    }

    // A comment added after an entry near the end of a batch, and one taken out.
    for (const char *mark : { ".r4093 { a: 4093 }", ".r4099 { a: 4099 } ;", "/* c4098 */" }) {
        StyleSheetText changed = sheet;
        const qsizetype at = text.indexOf(q(mark)) + qsizetype(std::strlen(mark));
        TextChange change { at, QString(), q(" /* new */") };
        if (mark[0] == '/')
            change = { at - qsizetype(std::strlen(mark)), q(mark), QString() };
        changed.Apply(change);
        QString whole = text;
        change.applyTo(whole);
        EXPECT_EQ(Described(changed), Described(StyleSheetText::Read(whole))) << mark;
    }
}

} // namespace

namespace {

// A title holding ">" used to end the tag early (the rest became a bogus entry), and one holding a
// double quote was cut at it on the next reading.
TEST(StyleHeader, TitleAndTypeComeBackAsWritten)
{
    for (const char *title : { "a > b", "say \"hi\"", "x & <y>", "&amp; stays", "plain" }) {
        const QString header = ComposeStyleHeader({ q("text/css"), q(title) });
        const StyleSheetText sheet = StyleSheetText::Read(header + q("\n<!--\nP { a: b }\n-->\n</style>\n"));
        EXPECT_EQ(sheet.header, header) << title;
        ASSERT_EQ(sheet.entries.size(), 1u) << title;
        EXPECT_EQ(ParseStyleHeader(sheet.header).title, q(title)) << title;
    }
}

} // namespace
