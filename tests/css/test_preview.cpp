/*
 * Checks how a StylePreview turns a StyleValues record into inline CSS and sample HTML. Each test
 * fills a record, builds the preview from it and reads back css(), unshownProperties(),
 * alignment() or html(). A value either becomes a declaration in css() or its property name goes
 * into the unshown list, while a valid text alignment travels separately. Where the text alone
 * proves too little, html() is loaded into a QTextDocument and the formats of the resulting blocks
 * are checked, so Qt's own rich text parser has the last word.
 */
#include "css/StylePreview.h"

#include <QBrush>
#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace corvanel;

namespace {

// Lets the tables below hold plain C strings, where nullptr can mean "nothing expected"; such an
// entry is tested for null before it is converted here.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Splitting an empty string would give a list with one empty entry, so no CSS is turned into an
// empty list first. A value that itself contains "; " would be cut in two.
QStringList declarations(const StylePreview &preview)
{
    return preview.css().isEmpty() ? QStringList() : preview.css().split(S("; "));
}

// The character format inside a block of the sample document.
QTextCharFormat charFormatOf(const QTextBlock &block)
{
    QTextCursor cursor(block);
    // QTextCursor::charFormat() describes the character before the cursor, so the cursor must
    // stand after the block's first character. The block must have text: in an empty one, this
    // position would already belong to the next block.
    cursor.setPosition(block.position() + 1);
    return cursor.charFormat();
}

TEST(StylePreview, PlacesWhatTheRichTextDrawsAndListsTheRest)
{
    using Set = std::function<void(StyleValues &)>;
    // Each row sets one property, apart from the last, which combines fonts with a generic family,
    // and exactly one of the two expectations is non-null. Converted font sizes come out in points
    // and other absolute lengths in pixels at 96 to the inch, rounded to two decimals: 12.5px *
    // 0.75 = 9.375 gives 9.38pt, 2cm / 2.54 * 96 gives 75.59px, and 3pt * 96 / 72 gives 4px.
    // Keywords are expected in lower case.
    const struct {
        const char *label;
        Set set;
        const char *shown; // the declaration placed, or nullptr
        const char *unshown; // else the property listed as not shown
    } cases[] = {
        { "named colour", [](StyleValues &v) { v.color = S("navy"); }, "color: navy", nullptr },
        { "hash colour", [](StyleValues &v) { v.color = S(" #FF0000 "); }, "color: #FF0000", nullptr },
        { "rgb colour", [](StyleValues &v) { v.backgroundColor = S("rgb(1, 2, 3)"); },
          "background-color: rgb(1, 2, 3)", nullptr },
        { "no colour", [](StyleValues &v) { v.color = S("reddish"); }, nullptr, "color" },
        { "points", [](StyleValues &v) { v.fontSize = S("12pt"); }, "font-size: 12pt", nullptr },
        { "whole pixels", [](StyleValues &v) { v.fontSize = S("16px"); }, "font-size: 16px", nullptr },
        { "part pixels become points", [](StyleValues &v) { v.fontSize = S("12.5px"); }, "font-size: 9.38pt",
          nullptr },
        { "inches become points", [](StyleValues &v) { v.fontSize = S("1in"); }, "font-size: 72pt", nullptr },
        { "size keyword", [](StyleValues &v) { v.fontSize = S("X-Large"); }, "font-size: x-large", nullptr },
        { "relative size", [](StyleValues &v) { v.fontSize = S("150%"); }, nullptr, "font-size" },
        { "larger", [](StyleValues &v) { v.fontSize = S("larger"); }, nullptr, "font-size" },
        { "negative size", [](StyleValues &v) { v.fontSize = S("-3pt"); }, nullptr, "font-size" },
        { "weight", [](StyleValues &v) { v.fontWeight = S("Bold"); }, "font-weight: bold", nullptr },
        { "bolder", [](StyleValues &v) { v.fontWeight = S("Bolder"); }, nullptr, "font-weight" },
        { "decorations", [](StyleValues &v) { v.textDecoration = S("UnderLine OverLine"); },
          "text-decoration: underline overline", nullptr },
        { "blink", [](StyleValues &v) { v.textDecoration = S("Blink"); }, nullptr, "text-decoration" },
        { "upper case", [](StyleValues &v) { v.textTransform = S("Uppercase"); }, "text-transform: uppercase",
          nullptr },
        { "capitalize", [](StyleValues &v) { v.textTransform = S("Capitalize"); }, nullptr,
          "text-transform" },
        { "indent in inches", [](StyleValues &v) { v.textIndent = S("1in"); }, "text-indent: 96px", nullptr },
        { "indent in centimetres", [](StyleValues &v) { v.textIndent = S("2cm"); }, "text-indent: 75.59px",
          nullptr },
        { "bare zero", [](StyleValues &v) { v.textIndent = S("0"); }, "text-indent: 0px", nullptr },
        { "bare number", [](StyleValues &v) { v.textIndent = S("12"); }, nullptr, "text-indent" },
        { "indent in em", [](StyleValues &v) { v.textIndent = S("2em"); }, nullptr, "text-indent" },
        { "letter spacing em", [](StyleValues &v) { v.letterSpacing = S("0.2em"); }, "letter-spacing: 0.2em",
          nullptr },
        { "letter spacing points", [](StyleValues &v) { v.letterSpacing = S("3pt"); }, "letter-spacing: 4px",
          nullptr },
        { "word spacing em", [](StyleValues &v) { v.wordSpacing = S("1em"); }, nullptr, "word-spacing" },
        { "line height percent", [](StyleValues &v) { v.lineHeight = S("150%"); }, "line-height: 150%",
          nullptr },
        { "line height em", [](StyleValues &v) { v.lineHeight = S("1.5em"); }, "line-height: 1.5", nullptr },
        { "line height points", [](StyleValues &v) { v.lineHeight = S("12pt"); }, "line-height: 16px",
          nullptr },
        { "margin in inches", [](StyleValues &v) { v.margin.Top = S("1in"); }, "margin-top: 96px", nullptr },
        { "auto margin", [](StyleValues &v) { v.margin.Left = S("auto"); }, nullptr, "margin-left" },
        { "text-top", [](StyleValues &v) { v.verticalAlign = S("text-top"); }, nullptr, "vertical-align" },
        { "unknown alignment", [](StyleValues &v) { v.textAlign = S("middle"); }, nullptr, "text-align" },
        { "generic family alone", [](StyleValues &v) { v.genericFamily = S("Serif"); }, "font-family: serif",
          nullptr },
        { "fonts then generic",
          [](StyleValues &v) {
              // Font names are expected in quotes and in list order, with the generic family last
              // and unquoted, since CSS would read a quoted "serif" as the name of a font.
              v.fonts = { S("Arial"), S("Times New Roman") };
              v.genericFamily = S("serif");
          },
          "font-family: 'Arial', 'Times New Roman', serif", nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh record for each row keeps the previous row's property from showing up in this
        // one's result.
        StyleValues values;
        c.set(values);
        const StylePreview preview(values);
        if (c.shown) {
            // Comparing whole lists also catches an extra declaration, not just a missing one.
            EXPECT_EQ(declarations(preview), QStringList { S(c.shown) });
            EXPECT_TRUE(preview.unshownProperties().isEmpty())
                << preview.unshownProperties().join(S(",")).toStdString();
        } else {
            EXPECT_TRUE(preview.css().isEmpty()) << preview.css().toStdString();
            EXPECT_EQ(preview.unshownProperties(), QStringList { S(c.unshown) });
        }
    }

    // A pending font name is not part of the style; the alignment goes into the blocks' attribute.
    StyleValues values;
    values.pendingFontName = S("Arial");
    // The mixed case checks that the keyword is lowered on the way to alignment(). Unlike "middle"
    // in the table above, a known keyword is neither in css() nor listed as unshown.
    values.textAlign = S("Justify");
    const StylePreview preview(values);
    EXPECT_TRUE(preview.css().isEmpty());
    EXPECT_TRUE(preview.unshownProperties().isEmpty());
    EXPECT_EQ(preview.alignment(), S("justify"));
}

TEST(StylePreview, PropertiesItCannotShowAreListedOnceInTheRecordsOrder)
{
    StyleValues values;
    values.color = S("red");
    values.backgroundImage = S("url(x.gif)");
    values.display = S("none");
    values.position = S("absolute");
    values.left = S("3px");
    values.clip = S("rect");
    // The clip keyword and its side share one property name, so together they must add a single
    // "clip" to the list.
    values.clipTop = S("1px");
    values.padding.Top = S("1px");
    // Two sides of the same group likewise give one "border-color", with no side in the name.
    values.borderColor.Left = S("red");
    values.borderColor.Right = S("blue");
    // "Padding" repeats the group already listed for the top padding, so it must be matched
    // without regard to letter case and not appear a second time.
    values.other = { { S("cursor"), S("hand") }, { S("Padding"), S("2px") } };
    const StylePreview preview(values);
    EXPECT_EQ(preview.unshownProperties(),
              (QStringList { S("background-image"), S("display"), S("position"), S("left"), S("clip"),
                             S("padding"), S("border-color"), S("cursor") }));
    EXPECT_EQ(preview.css(), S("color: red"));
    // The rejected background image must be absent from the markup too, not merely from css().
    EXPECT_FALSE(preview.html().contains(S("url(")));

    // The braces matter: with parentheses, this would declare a function instead of a preview.
    const StylePreview empty { StyleValues() };
    EXPECT_TRUE(empty.unshownProperties().isEmpty());
    EXPECT_FALSE(empty.html().contains(S("style=")));
}

TEST(StylePreview, TheDocumentCarriesTheStyleOnHeadingAndParagraph)
{
    StyleValues values;
    values.color = S("red");
    values.backgroundColor = S("yellow");
    values.fontWeight = S("bold");
    values.fontStyle = S("italic");
    values.textDecoration = S("UnderLine");
    values.fonts = { S("Arial") };
    values.genericFamily = S("sans-serif");
    values.fontSize = S("14pt");
    values.textIndent = S("20px");
    values.margin.Left = S("1in");
    values.textAlign = S("Justify");
    values.lineHeight = S("150%");
    const StylePreview preview(values);

    QTextDocument document;
    document.setHtml(preview.html());
    // Fatal on a mismatch, because the code below takes the second block for the paragraph.
    ASSERT_EQ(document.blockCount(), 2);
    const QTextBlock heading = document.begin();
    const QTextBlock paragraph = heading.next();
    EXPECT_EQ(heading.text(), StylePreview::headingText());
    EXPECT_EQ(paragraph.text(), StylePreview::paragraphText());
    EXPECT_EQ(heading.blockFormat().headingLevel(), 3);
    // Both blocks must carry the full style, so a style placed on just one of them fails here.
    // Lengths arrive as pixels: the 1in margin reads 96.
    for (const QTextBlock &block : { heading, paragraph }) {
        SCOPED_TRACE(block.text().toStdString());
        const QTextBlockFormat b = block.blockFormat();
        EXPECT_EQ(b.textIndent(), 20);
        EXPECT_EQ(b.leftMargin(), 96);
        // The mask drops the vertical alignment bits, leaving the horizontal part to compare.
        EXPECT_EQ(b.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        EXPECT_EQ(b.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        EXPECT_EQ(b.lineHeight(), 150);
        EXPECT_EQ(b.background().color(), QColor(Qt::yellow));
        const QTextCharFormat c = charFormatOf(block);
        EXPECT_EQ(c.foreground().color(), QColor(Qt::red));
        EXPECT_EQ(c.fontWeight(), QFont::Bold);
        EXPECT_TRUE(c.fontItalic());
        EXPECT_TRUE(c.fontUnderline());
        EXPECT_EQ(c.fontPointSize(), 14);
        // The generic family arrives as an ordinary last entry, and the quotes around Arial are
        // gone after parsing.
        EXPECT_EQ(c.fontFamilies().toStringList(), (QStringList { S("Arial"), S("sans-serif") }));
    }
}

TEST(StylePreview, ValuesCannotLeaveTheirDeclaration)
{
    // A refused value comes back empty as a whole instead of being stripped of the offending
    // characters. Surrounding spaces are trimmed, and an ampersand passes because it is left to
    // the HTML step. A backslash is refused since a CSS escape can spell a character such as ";"
    // without showing it.
    const struct {
        const char *value;
        const char *safe; // what safeCssValue gives
    } values[] = {
        { "  12pt ", "12pt" },
        { "a & b", "a & b" },
        { "x\" onclick=\"y", "" },
        { "x; color: red", "" },
        { "x</p><p>injected", "" },
        { "x> y", "" },
        { "x} p { color: red", "" },
        { "x{", "" },
        { "x\\3b  color: red", "" },
        { "x /* rest", "" },
        { "x */", "" },
    };
    for (const auto &v : values)
        EXPECT_EQ(StylePreview::safeCssValue(S(v.value)), S(v.safe)) << v.value;

    // Font names are the one free text placed; one that could break out leaves the list out, and the
    // document keeps its two blocks and its own colour.
    for (const char *name : { "Arial\" onclick=\"x", "Arial'; color: red; x: '", "Arial</h3><p>injected",
                              "Arial} p { color: red", "Arial\\27 ; color: red" }) {
        SCOPED_TRACE(name);
        StyleValues record;
        // A valid name goes first to show that one refused name drops the entire font list, while
        // the unrelated weight below is still placed.
        record.fonts = { S("Verdana"), S(name) };
        record.fontWeight = S("bold");
        const StylePreview preview(record);
        EXPECT_EQ(preview.unshownProperties(), QStringList { S("font-family") });
        EXPECT_EQ(preview.css(), S("font-weight: bold"));
        QTextDocument document;
        document.setHtml(preview.html());
        ASSERT_EQ(document.blockCount(), 2);
        EXPECT_EQ(document.begin().next().text(), StylePreview::paragraphText());
        // An added rule for p or an added declaration would colour the paragraph red, which css()
        // alone would not reveal.
        EXPECT_NE(charFormatOf(document.begin().next()).foreground().color(), QColor(Qt::red));
    }

    // Character references stay text: "&#59" must not turn into a ";" that starts a declaration.
    StyleValues record;
    record.fonts = { S("A&#59 color&#58 red") };
    record.color = S("blue");
    const StylePreview preview(record);
    // css() holds the plain, unescaped text; escaping for the attribute must happen in html(), or
    // the parser would decode the references.
    EXPECT_EQ(preview.css(), S("font-family: 'A&#59 color&#58 red'; color: blue"));
    QTextDocument document;
    document.setHtml(preview.html());
    const QTextCharFormat c = charFormatOf(document.begin().next());
    EXPECT_EQ(c.foreground().color(), QColor(Qt::blue));
    // Getting the name back character for character shows that escaping and parsing cancel out.
    EXPECT_EQ(c.fontFamilies().toStringList(), QStringList { S("A&#59 color&#58 red") });
}

} // namespace
