/*
 * Covers the fixed lists offered for style properties, the colour shown for a piece of text, and
 * the model that holds a definition's values. The lists are compared literally, since their order
 * and spelling are part of the contract. The model tests fill values from definition text or
 * directly, then check what resetting clears, which options outlive it, and which values count as
 * present.
 */
#include "css/PropertyCatalogue.h"
#include "css/StyleDefinitionModel.h"

#include "common/test_parser_support.h"

#include <gtest/gtest.h>

using namespace corvanel;

TEST(SwatchColour, NamesAndHexValues)
{
    struct Case {
        const char *text;
        QColor expected;
    };
    // Names and hex digits match in either case, and surrounding blanks are ignored. Whatever does
    // not resolve to a colour falls back to black, including transparent, empty text and the rgb()
    // notation, so black alone does not prove that a colour was recognised.
    const Case cases[] = {
        { "Red", QColor(0xff, 0, 0) },          { " red ", QColor(0xff, 0, 0) },
        { "#FF0000", QColor(0xff, 0, 0) },      { "#123456", QColor(0x12, 0x34, 0x56) },
        { "silver", QColor(0xc0, 0xc0, 0xc0) }, { "NAVY", QColor(0, 0, 0x80) },
        { "transparent", QColor(0, 0, 0) },     { "", QColor(0, 0, 0) },
        { "rgb(1,2,3)", QColor(0, 0, 0) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SwatchColour(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(PropertyCatalogue, ListsKeepTheirOrderAndSpelling)
{
    const QStringList colours = PropertyCatalogue::colourList();
    // The size is asserted, not merely expected, because first() and last() below need a list that
    // is not empty.
    ASSERT_EQ(colours.size(), 17);
    EXPECT_EQ(colours.first(), QStringLiteral("transparent"));
    EXPECT_EQ(colours.last(), QStringLiteral("yellow"));
    EXPECT_EQ(PropertyCatalogue::offeredValues(StyleField::Color), colours);
    EXPECT_EQ(PropertyCatalogue::offeredEdgeValues(EdgeSetId::BorderColour), colours);

    const QList<NamedColour> &named = PropertyCatalogue::namedColours();
    ASSERT_EQ(named.size(), 16);
    EXPECT_EQ(named.first().name, QStringLiteral("black"));
    EXPECT_EQ(named.last().value, QStringLiteral("#ffffff"));

    EXPECT_EQ(PropertyCatalogue::offeredValues(StyleField::LetterSpacing),
              QStringList({ QStringLiteral("Normal"), QStringLiteral("<lenght>") }));
    EXPECT_EQ(PropertyCatalogue::offeredValues(StyleField::BackgroundRepeat),
              QStringList({ QStringLiteral("repeat-x"), QStringLiteral("repeat-y"), QStringLiteral("repeat"),
                            QStringLiteral("no-repeat") }));
    EXPECT_EQ(PropertyCatalogue::offeredEdgeValues(EdgeSetId::BorderStyle).last(), QStringLiteral("{X, Y}"));
    // A field with nothing to suggest answers with an empty list, so callers can ask for any field
    // here without a special case.
    EXPECT_TRUE(PropertyCatalogue::offeredValues(StyleField::TextIndent).isEmpty());
    EXPECT_TRUE(PropertyCatalogue::offeredValues(StyleField::BackgroundImage).isEmpty());
}

TEST(StyleValues, ControlNamesMapToTheirFields)
{
    StyleValues v;
    // Goes from field to control name and back, so two fields sharing a name would fail at the
    // second one. Each name is also stored through field(), which lets the checks after the loop
    // confirm that a field reaches the member they read directly.
    for (StyleField f : AllStyleFields()) {
        const QString name = StyleFieldControlName(f);
        ASSERT_EQ(StyleFieldFromControlName(name), f) << name.toStdString();
        v.field(f) = name; // every field is a distinct member
    }
    EXPECT_EQ(v.fontSize, QStringLiteral("cboSize"));
    EXPECT_EQ(v.color, QStringLiteral("cboColourForeground"));
    EXPECT_EQ(v.backgroundImage, QStringLiteral("txtBackgroundImage"));
    EXPECT_EQ(v.pendingFontName, QStringLiteral("cboFontList"));
    EXPECT_EQ(v.left, QStringLiteral("cboPosLeft"));
    EXPECT_EQ(v.clipLeft, QStringLiteral("cboClipLeft"));
    // The lookup is case-sensitive: "cboSize" is known, "cbosize" gives no field.
    EXPECT_FALSE(StyleFieldFromControlName(QStringLiteral("cbosize")).has_value());
}

TEST(StyleDefinitionModel, InitaliseEmptiesValuesAndKeepsOptions)
{
    StyleDefinitionModel model;
    EXPECT_FALSE(model.CompositeBackground());
    EXPECT_TRUE(model.UseFontListQuotes());
    // Both options and the layout are moved off the values a new model starts with or are set
    // explicitly; otherwise a reset to defaults could pass for options being kept.
    model.setCompositeBackground(true);
    model.setUseFontListQuotes(false);
    model.Flag_FormatStyle = 2;
    model.SetStyleText(QStringLiteral(
        "{ color: red; font-family: Arial; margin: 1px; cursor: hand; clip: rect (1px 2px 3px 4px) }"));
    model.Values().pendingFontName = QStringLiteral("Verdana");
    // Guards the test itself: if nothing had been read, the emptiness check after the reset would
    // prove nothing.
    ASSERT_FALSE(model.Values().isEmpty());

    model.Initalise();
    EXPECT_TRUE(model.Values().isEmpty());
    EXPECT_TRUE(model.CompositeBackground());
    EXPECT_FALSE(model.UseFontListQuotes());
    EXPECT_EQ(model.Flag_FormatStyle, 2);
}

TEST(StyleDefinitionModel, ListColumnsAndAnyValueCheck)
{
    StyleDefinitionModel model;
    model.Flag_FormatStyle = 1;
    EXPECT_FALSE(model.HoldsAnyValue());
    EXPECT_EQ(model.Font_Name(), QString());

    // The pending font name and clip edges without a shape are never written.
    model.Values().pendingFontName = QStringLiteral("Arial");
    model.Values().clipTop = QStringLiteral("1px");
    // The check asks whether there is something to write, not whether every member is blank, so
    // these two leftovers do not count.
    EXPECT_FALSE(model.HoldsAnyValue());

    // Clears the leftovers first, so that the cursor alone has to make the next check true.
    model.Initalise();
    model.SetStyleText(QStringLiteral("{ cursor: hand; }"));
    EXPECT_TRUE(model.HoldsAnyValue());

    model.Initalise();
    model.SetStyleText(QStringLiteral("{ font-family: Arial, Helvetica; font-size: 12pt; text-decoration: "
                                      "UnderLine; background-image: a.gif }"));
    // The column shows the whole font list, not just its first name, and the decoration below
    // keeps the letter case it was written in.
    EXPECT_EQ(model.Font_Name(), QStringLiteral("Arial, Helvetica"));
    EXPECT_EQ(model.Font_Size(), QStringLiteral("12pt"));
    EXPECT_EQ(model.Text_Decoration(), QStringLiteral("UnderLine"));
    EXPECT_TRUE(model.HoldsAnyValue());
    EXPECT_EQ(model.Values().backgroundImage, QStringLiteral("a.gif")); // the check does not normalise
}
