/*
 * Checks that edits to a page's HEAD touch as little of the page as possible. HtmlHeadText reads a
 * page into a header; a test copies that header, changes the copy and passes it to changeTo, which
 * answers with one replacement or with none. The replacement is applied to the page text, and the
 * result is compared with an expected text, or checked for differences outside the permitted range
 * and read again. One test does this for real pages from the test data, others for small literal
 * pages. The remaining tests cover reading, the charset declaration and the count of letter case
 * in names.
 */
#include "html/HtmlHeadText.h"

#include "core/TextFile.h"

#include <QDir>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString L(const char *text)
{
    return QString::fromUtf8(text);
}

// No replacement means nothing to change and gives the page back as it was. Start and length count
// in the text before the change, so this must be given the same page the HtmlHeadText was made
// from.
QString applied(const QString &page, const std::optional<TextReplacement> &r)
{
    QString out = page;
    if (r)
        out.replace(r->start, r->length, r->text);
    return out;
}

// The part of `before` that differs from `after`: (start, end) in `before`, after the common start
// and end are taken off.
std::pair<qsizetype, qsizetype> changedRange(const QString &before, const QString &after)
{
    qsizetype p = 0;
    while (p < before.size() && p < after.size() && before.at(p) == after.at(p))
        ++p;
    qsizetype s = 0;
    // Both bounds leave out the common start, so that no character is counted twice. For "aaaa"
    // and "aaa" the start takes three, the second bound is then 0, and the range is (3, 4).
    while (s < before.size() - p && s < after.size() - p
           && before.at(before.size() - 1 - s) == after.at(after.size() - 1 - s))
        ++s;
    return { p, before.size() - s };
}

// The element's line with its line break, when it stands alone on it; else the element.
std::pair<qsizetype, qsizetype> lineOf(const QString &page, const HtmlHeadText::Element &e)
{
    // Takes in the indentation on the left, but not the line break before it, which belongs to the
    // previous line.
    qsizetype a = e.start;
    while (a > 0 && (page.at(a - 1) == QLatin1Char(' ') || page.at(a - 1) == QLatin1Char('\t')))
        --a;
    qsizetype b = e.end;
    while (b < page.size() && page.at(b) != QLatin1Char('\n'))
        ++b;
    // The search stops at the LF, so the CR of a CRLF lies inside the range. On a last line
    // without a break b is already the page size, and b + 1 would pass the end.
    return { a, qMin(page.size(), b + 1) };
}

// The pointers refer to the items of head.elements(), so the head must outlive the result. They
// keep the order of that list, which lets a caller use an index among the elements of one kind.
std::vector<const HtmlHeadText::Element *> elementsOf(const HtmlHeadText &head, HtmlHeadText::Kind kind)
{
    std::vector<const HtmlHeadText::Element *> out;
    for (const HtmlHeadText::Element &e : head.elements())
        if (e.kind == kind)
            out.push_back(&e);
    return out;
}

struct Page {
    QString name;
    QString text;
};

// Pages that cannot be read are left out without a failure, and a missing folder gives no entries.
// The caller therefore has to check that enough pages came back.
std::vector<Page> realPages()
{
    std::vector<Page> pages;
    const QString data = QStringLiteral(CORVANEL_TEST_DATA);
    // The folder html/css1 is named separately because entryList does not go down into subfolders.
    const QStringList folders = { data + QStringLiteral("/css1"), data + QStringLiteral("/html/css1"),
                                  data + QStringLiteral("/html") };
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name)) {
            TextFileContents contents;
            if (!ReadTextFile(dir.filePath(file), contents).failed())
                pages.push_back({ dir.filePath(file), contents.text });
        }
    }
    return pages;
}

// One change the user makes in the header dialog; where the page may differ afterwards.
struct HeaderChange {
    const char *name;
    HtmlHeadText::Kind kind;
    // InElement permits a difference only within the element, ElementLine also in the rest of its
    // line, and Insertion permits added text but no loss of existing text.
    enum Where { InElement, ElementLine, Insertion } where;
    // Changes the header; returns the index of the element of `kind` it touches (-1 for none, when
    // the page has no such element to change).
    std::function<int(HtmlHeader &)> change;
};

// The indexes count the elements of the page as read, before the change. Besides -1 for no
// element, -2 stands for the last one. For an insertion the index is not used to find an element;
// it only must not be -1.
const HeaderChange headerChanges[] = {
    { "title", HtmlHeadText::Kind::Title, HeaderChange::InElement,
      [](HtmlHeader &h) {
          h.title = QStringLiteral("A new title");
          return 0;
      } },
    { "META added", HtmlHeadText::Kind::Meta, HeaderChange::Insertion,
      [](HtmlHeader &h) {
          h.metaRows.push_back({ QStringLiteral("NAME="), QStringLiteral("author"), QStringLiteral("Ann") });
          return 0;
      } },
    { "META edited", HtmlHeadText::Kind::Meta, HeaderChange::InElement,
      [](HtmlHeader &h) {
          if (h.metaRows.empty())
              return -1;
          // The quotes inside the value test the writing: they must not end the attribute early,
          // and reading the page again must give the same value.
          h.metaRows.back().MetaContent = QStringLiteral("changed \"content\"");
          return int(h.metaRows.size()) - 1;
      } },
    { "META removed", HtmlHeadText::Kind::Meta, HeaderChange::ElementLine,
      [](HtmlHeader &h) {
          // erase() on the begin of an empty vector is not allowed, so this check protects the
          // call as well as reporting that there is nothing to remove.
          if (h.metaRows.empty())
              return -1;
          h.metaRows.erase(h.metaRows.begin());
          return 0;
      } },
    { "LINK added", HtmlHeadText::Kind::Link, HeaderChange::Insertion,
      [](HtmlHeader &h) {
          h.linkRows.push_back(
              { QStringLiteral("stylesheet"), QStringLiteral("added.css"), QString(), QString() });
          return 0;
      } },
    { "LINK edited", HtmlHeadText::Kind::Link, HeaderChange::InElement,
      [](HtmlHeader &h) {
          if (h.linkRows.empty())
              return -1;
          // Two attributes change at once, and the title may be missing from the element. Both
          // edits still have to fit into the one replacement, inside the element.
          h.linkRows.front().HREF = QStringLiteral("css/changed.css");
          h.linkRows.front().Title = QStringLiteral("Changed");
          return 0;
      } },
    { "LINK removed", HtmlHeadText::Kind::Link, HeaderChange::ElementLine,
      [](HtmlHeader &h) {
          if (h.linkRows.empty())
              return -1;
          h.linkRows.erase(h.linkRows.end() - 1);
          return -2; // the last one
      } },
};

// Rows compare by what they say; the source is where they came from.
void expectSameHeader(const HtmlHeader &read, const HtmlHeader &expected, const QString &where)
{
    EXPECT_EQ(read.title, expected.title) << where.toStdString();
    EXPECT_EQ(read.metaRows, expected.metaRows) << where.toStdString();
    EXPECT_EQ(read.linkRows, expected.linkRows) << where.toStdString();
    EXPECT_EQ(read.styleBlock, expected.styleBlock) << where.toStdString();
    EXPECT_EQ(read.scriptBlock, expected.scriptBlock) << where.toStdString();
}

// For every real page and every change of the header dialog, the page written back differs from
// the page as read only inside the element changed, or the line of the element removed, or by
// the text put in after the last element of the kind added; and it reads back as the header the
// user made. Pressing OK without a change changes nothing.
TEST(HtmlHeadText, EachChangeOfARealPageStaysInsideItsElement)
{
    const std::vector<Page> pages = realPages();
    // Without this a wrong data path would give no pages, and the loop below would pass without
    // testing anything.
    ASSERT_GT(pages.size(), 60u);
    for (const Page &page : pages) {
        SCOPED_TRACE(page.name.toStdString());
        const HtmlHeadText head(page.text);
        EXPECT_FALSE(head.changeTo(head.header())) << "OK without a change";
        // A page without HEAD would get a whole new one, which the ranges below do not describe. A
        // small page in the next test covers that case.
        if (!head.hasHead())
            continue;

        for (const HeaderChange &c : headerChanges) {
            SCOPED_TRACE(c.name);
            HtmlHeader edited = head.header();
            int index = c.change(edited);
            if (index == -1)
                continue;
            // The row index is used for the elements too, so rows and elements of a kind must
            // match one to one and in the same order. The list comes from the page as read and
            // still holds a removed element.
            const std::vector<const HtmlHeadText::Element *> ofKind = elementsOf(head, c.kind);
            if (index == -2)
                index = int(ofKind.size()) - 1;
            const QString after = applied(page.text, head.changeTo(edited));
            // The page before and after agree outside [from, to) of the page as read.
            qsizetype from = 0;
            qsizetype to = 0;
            // A kind with no element lands here whatever its change is, for example a title set on
            // a page without TITLE. With from equal to to, the start and end checks together
            // demand that the old text survives whole. When from comes from changedRange the start
            // check holds by itself, and the end check does the work.
            if (c.where == HeaderChange::Insertion || ofKind.empty()) {
                // Only put in: after the last element of its kind when there is one.
                from = to = ofKind.empty() ? changedRange(page.text, after).first : ofKind.back()->end;
            } else {
                const HtmlHeadText::Element &e = *ofKind[std::size_t(index)];
                std::tie(from, to) = c.where == HeaderChange::ElementLine
                    ? lineOf(page.text, e)
                    : std::pair<qsizetype, qsizetype> { e.start, e.end };
            }
            EXPECT_NE(after, page.text);
            EXPECT_TRUE(after.startsWith(page.text.left(from)));
            EXPECT_TRUE(after.endsWith(page.text.mid(to)));
            // Keeps the matched start and end from overlapping. If "aaa" may change only in (1,
            // 2), the result "a" would pass both checks above, but its size 1 is less than 3 - 1 =
            // 2.
            EXPECT_GE(after.size(), page.text.size() - (to - from));
            expectSameHeader(HtmlHeadText(after).header(), edited, page.name);
        }
    }
}

// The faults of the old whole rewrite, each on a small header: what the page held before and what
// it holds after the change named.
TEST(HtmlHeadText, KeepsWhatItDoesNotShowAndWritesInThePagesLetterCase)
{
    // Each case holds a whole page before and after, so the comparison also catches a stray change
    // in spaces, line breaks, quotes or letter case.
    struct Case {
        const char *what;
        const char *page;
        std::function<void(HtmlHeader &)> change;
        const char *expected;
    };
    const Case cases[] = {
        { "the title changes inside its element; META charset stays first",
          "<head>\n  <meta charset=\"utf-8\">\n  <title>\n    Old\n  </title>\n</head>",
          [](HtmlHeader &h) { h.title = QStringLiteral("New"); },
          "<head>\n  <meta charset=\"utf-8\">\n  <title>\n    New\n  </title>\n</head>" },
        { "a LINK keeps media, integrity and crossorigin; no type=\"\" title=\"\" is added",
          "<head>\n<link href=\"a.css\" rel=\"stylesheet\" media=\"print\" integrity=\"sha-1\" "
          "crossorigin>\n</head>",
          [](HtmlHeader &h) { h.linkRows[0].HREF = QStringLiteral("b.css"); },
          "<head>\n<link href=\"b.css\" rel=\"stylesheet\" media=\"print\" integrity=\"sha-1\" "
          "crossorigin>\n</head>" },
        { "values keep their quotes; one that cannot stand unquoted gets them",
          "<head><link rel=icon href='a.ico' title=x></head>",
          [](HtmlHeader &h) {
              // The single quotes around the address stay because the new value can stand in them.
              // An unquoted value ends at a space: title=two words would read as the title "two"
              // and a second attribute.
              h.linkRows[0].HREF = QStringLiteral("b.ico");
              h.linkRows[0].Title = QStringLiteral("two words");
          },
          "<head><link rel=icon href='b.ico' title=\"two words\"></head>" },
        { "an emptied title attribute goes; an empty new type is not written",
          "<HEAD><LINK REL=\"stylesheet\" HREF=\"a.css\" TITLE=\"Main\"></HEAD>",
          [](HtmlHeader &h) { h.linkRows[0].Title.clear(); },
          "<HEAD><LINK REL=\"stylesheet\" HREF=\"a.css\"></HEAD>" },
        { "an added attribute takes the element's letter case",
          "<HEAD><LINK REL=\"stylesheet\" HREF=\"a.css\"></HEAD>",
          [](HtmlHeader &h) { h.linkRows[0].Title = QStringLiteral("Main"); },
          "<HEAD><LINK REL=\"stylesheet\" HREF=\"a.css\" TITLE=\"Main\"></HEAD>" },
        { "META charset is a row of its own and is written as a charset",
          "<head>\n<meta charset=utf-8>\n</head>",
          [](HtmlHeader &h) { h.metaRows[0].MetaVal = QStringLiteral("windows-1252"); },
          "<head>\n<meta charset=windows-1252>\n</head>" },
        { "a META's type changes in the letter case it was written in",
          "<head><meta name='refresh' content='5'></head>",
          [](HtmlHeader &h) { h.metaRows[0].MetaType = QStringLiteral("HTTP-EQUIV="); },
          "<head><meta http-equiv='refresh' content='5'></head>" },
        { "a removed element takes its line; comments, scripts and a second STYLE stay",
          "<HEAD>\r\n<!-- c -->\r\n\t<META NAME=\"a\" "
          "CONTENT=\"b\">\r\n<SCRIPT>1</SCRIPT>\r\n<SCRIPT>2</SCRIPT>\r\n"
          "<STYLE>.a{}</STYLE>\r\n<STYLE>.b{}</STYLE>\r\n</HEAD>",
          [](HtmlHeader &h) { h.metaRows.clear(); },
          "<HEAD>\r\n<!-- c -->\r\n<SCRIPT>1</SCRIPT>\r\n<SCRIPT>2</SCRIPT>\r\n<STYLE>.a{}</STYLE>\r\n"
          "<STYLE>.b{}</STYLE>\r\n</HEAD>" },
        { "an added element goes after the last of its kind, indented as it, in lower case for a lower-case "
          "page",
          "<html><head>\n    <meta charset=\"utf-8\">\n    <meta name=\"a\" content=\"b\">\n    "
          "<title>T</title>\n"
          "</head></html>",
          [](HtmlHeader &h) {
              // The new row comes after the second META and so before the TITLE, with the four
              // spaces of its neighbour. Only the attribute names follow the page's letter case;
              // the value "Key" stays as typed.
              h.metaRows.push_back({ QStringLiteral("NAME="), QStringLiteral("Key"), QStringLiteral("x") });
          },
          "<html><head>\n    <meta charset=\"utf-8\">\n    <meta name=\"a\" content=\"b\">\n"
          "    <meta name=\"Key\" content=\"x\">\n    <title>T</title>\n</head></html>" },
        { "without one of its kind, after the kinds that come before it; upper case for an upper-case page",
          "<HTML><HEAD>\r\n\t<TITLE>T</TITLE>\r\n\t<STYLE>.a{}</STYLE>\r\n</HEAD></HTML>",
          [](HtmlHeader &h) {
              // There is no LINK to follow, so the new one goes between TITLE and STYLE with the
              // tab and CRLF the page uses. The empty last field is the title, for which no
              // attribute is written.
              h.linkRows.push_back({ QStringLiteral("stylesheet"), QStringLiteral("a.css"),
                                     QStringLiteral("text/css"), QString() });
          },
          "<HTML><HEAD>\r\n\t<TITLE>T</TITLE>\r\n\t<LINK REL=\"stylesheet\" HREF=\"a.css\" "
          "type=\"text/css\">\r\n"
          "\t<STYLE>.a{}</STYLE>\r\n</HEAD></HTML>" },
        { "a new title in a page without one goes first in the HEAD",
          "<head>\n  <meta charset=\"utf-8\">\n</head>",
          [](HtmlHeader &h) { h.title = QStringLiteral("New"); },
          "<head>\n  <title>New</title>\n  <meta charset=\"utf-8\">\n</head>" },
        { "the style block changes in place; a second one stays",
          "<head><style>.a{}</style><style>.b{}</style></head>",
          [](HtmlHeader &h) { h.styleBlock = QStringLiteral("<style>.c{}</style>"); },
          "<head><style>.c{}</style><style>.b{}</style></head>" },
        { "a page without HEAD gets one, without the title it only showed", "<HTML>\r\n<BODY>x</BODY>",
          [](HtmlHeader &h) {
              // The header's title is left as it was read, and the expected HEAD has no TITLE:
              // only what the user changed may be written.
              h.metaRows.push_back({ QStringLiteral("NAME="), QStringLiteral("a"), QStringLiteral("b") });
          },
          "<HTML>\r\n<HEAD>\r\n\t<META NAME=\"a\" CONTENT=\"b\">\r\n</HEAD>\r\n<BODY>x</BODY>" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const HtmlHeadText head(L(c.page));
        // The change is made on a copy. The head keeps the page as read, and the positions in its
        // answer count in that text.
        HtmlHeader edited = head.header();
        c.change(edited);
        EXPECT_EQ(applied(L(c.page), head.changeTo(edited)).toStdString(), c.expected);
    }
}

TEST(HtmlHeadText, ReadsElementsAndAttributesAsABrowserDoes)
{
    // Most of this page is there to mislead a plain search for tags: a META inside a quoted
    // attribute, a LINK in a comment, one in a script string and one in the BODY. The names
    // metadata, basefont and linkage only begin like the wanted ones. The real elements mix
    // double, single and no quotes.
    const HtmlHeadText head(L("<html><head data-x=\"<meta name=no>\">\n"
                              "<!-- <link rel=\"stylesheet\" href=\"old.css\"> -->\n"
                              "<meta property=\"og:title\" content=\"Social title\">\n"
                              "<title>Real &amp; title</title>\n"
                              "<metadata name=\"x\"><basefont size=3><linkage href=\"x\">\n"
                              "<link rel=icon href=\"favicon.ico\"><link rel='stylesheet' href='a.css'>\n"
                              "<meta name=description content='A b c'><META charset=utf-8>\n"
                              "<script>document.write('<link rel=\"stylesheet\" href=\"s.css\">')</script>\n"
                              "</head><body><link rel=\"stylesheet\" href=\"body.css\"></body></html>"));
    const HtmlHeader &h = head.header();
    // The title is kept as source text, so the entity is not decoded.
    EXPECT_EQ(h.title, QStringLiteral("Real &amp; title"));
    // Rows come in page order. The type is given in capitals with an equals sign whatever the page
    // wrote, and a charset row has its value in the second field and no content.
    const std::vector<MetaTagRow> metas = {
        { L("PROPERTY="), L("og:title"), L("Social title") },
        { L("NAME="), L("description"), L("A b c") },
        { L("CHARSET="), L("utf-8"), L("") },
    };
    EXPECT_EQ(h.metaRows, metas);
    const std::vector<LinkRow> links = {
        { L("icon"), L("favicon.ico"), L(""), L("") },
        { L("stylesheet"), L("a.css"), L(""), L("") },
    };
    EXPECT_EQ(h.linkRows, links);
    // This would fail if basefont were taken for a BASE element.
    EXPECT_TRUE(h.baseLocation.isEmpty());
    EXPECT_EQ(head.declaredCharset(), QStringLiteral("utf-8"));
}

TEST(HtmlHeadText, CharsetDeclarationIsUpdatedOrAdded)
{
    // An existing declaration changes in place, also when it is only a part of a CONTENT value.
    // With none, a META goes in first, before the TITLE, and a page without HEAD gets one. The
    // last case already says UTF-8 in capitals; names compare without regard to case, so nothing
    // is rewritten.
    const struct {
        const char *page;
        const char *declared;
        const char *expected;
    } cases[] = {
        { "<head>\n<meta charset=\"windows-1252\">\n</head>", "windows-1252",
          "<head>\n<meta charset=\"utf-8\">\n</head>" },
        { "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\"></HEAD>",
          "iso-8859-1",
          "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\"></HEAD>" },
        { "<head>\n  <title>T</title>\n</head>", "",
          "<head>\n  <meta charset=\"utf-8\">\n  <title>T</title>\n</head>" },
        { "<HTML>\r\n<BODY>x", "", "<HTML>\r\n<HEAD>\r\n\t<META CHARSET=\"utf-8\">\r\n</HEAD>\r\n<BODY>x" },
        { "<head><meta charset=UTF-8></head>", "UTF-8", "<head><meta charset=UTF-8></head>" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        const HtmlHeadText head(L(c.page));
        // The name is reported as the page spells it, hence "UTF-8" in the last case.
        EXPECT_EQ(head.declaredCharset(), L(c.declared));
        EXPECT_EQ(applied(L(c.page), head.charsetChange(QStringLiteral("utf-8"))).toStdString(), c.expected);
    }
}

TEST(PageLetterCase, CountsThePagesNames)
{
    // Tags and attributes are judged separately: the fourth page has capital tags but small
    // attributes. The two attribute flags are not opposites, as both are false when a page has no
    // attributes. In the last page the script and the comment hold six small names after a "<",
    // which would outnumber the real capital tags if they counted.
    const struct {
        const char *page;
        bool lowerTags;
        bool lowerAttributes;
        bool upperAttributes;
    } cases[] = {
        { "", false, false, false },
        { "<html><body><p class=x>a</p></body></html>", true, true, false },
        { "<HTML><BODY><P CLASS=x><A HREF=y>a</A></P>", false, false, true },
        { "<HTML><HEAD><META http-equiv=a content=b><LINK rel=c></HEAD>", false, true, false },
        // what a script or a comment holds does not count
        { "<P><SCRIPT>if (a<b && c<d && e<f) {}</SCRIPT><!-- <x><y><z> -->", false, false, false },
    };
    for (const auto &c : cases) {
        const PageLetterCase pc = LetterCaseOf(L(c.page));
        EXPECT_EQ(pc.lowerTags, c.lowerTags) << c.page;
        EXPECT_EQ(pc.lowerAttributes, c.lowerAttributes) << c.page;
        EXPECT_EQ(pc.upperAttributes, c.upperAttributes) << c.page;
    }
}

} // namespace
