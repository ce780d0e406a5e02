/*
 * Checks when a box property is written as one shorthand and when as four sides. One test sends
 * definition text through the model and back; the other edits the model's values with the helpers
 * an all-sides field and a single-side field would use. Both compose in condensed layout, so
 * results compare as one-line strings.
 */
#include "css/BoxShorthand.h"
#include "css/StyleDefinitionModel.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// The definition read into a record, the written shorthands kept, and composed condensed.
QString throughEditor(const char *definition)
{
    StyleDefinitionModel model;
    model.Flag_FormatStyle = 3;
    model.SetStyleText(QString::fromLatin1(definition));
    // Has to follow SetStyleText, since it works on the values that call has filled. It gets the
    // original text again because the values alone do not tell "margin: 0" from four equal sides
    // written one by one.
    KeepWrittenShorthands(model.Values(), QString::fromLatin1(definition));
    return model.StyleText();
}

} // namespace

TEST(BoxShorthand, ARuleWrittenWithTheShorthandAndEqualSidesKeepsIt)
{
    struct Case {
        const char *definition;
        const char *composed;
    };
    const Case cases[] = {
        { "{ margin: 0 }", "{ margin: 0;}" },
        { "{ color: red; padding: 1rem; display: flex }", "{ color: red; display: flex; padding: 1rem;}" },
        { "{ border-width: 1px }", "{ border-width: 1px;}" },
        // sides that differ, a side written after the shorthand (both kept as written, in their order),
        // sides written one by one
        { "{ margin: 0 auto }",
          "{ margin-top: 0; margin-right: auto; margin-bottom: 0; margin-left: auto;}" },
        { "{ margin: 0; margin-left: 0 }", "{ margin: 0; margin-left: 0;}" },
        { "{ margin-top: 0; margin-right: 0; margin-bottom: 0; margin-left: 0 }",
          "{ margin-top: 0; margin-right: 0; margin-bottom: 0; margin-left: 0;}" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(throughEditor(c.definition), QString::fromLatin1(c.composed)) << c.definition;
}

TEST(BoxShorthand, TheAllSidesFieldWritesTheShorthandAndASideSpreadsIt)
{
    StyleDefinitionModel model;
    model.Flag_FormatStyle = 3;
    // A reference into the model, so each edit below shows in the next StyleText without being
    // handed back.
    StyleValues &v = model.Values();
    v.edgeSet(EdgeSetId::Margin).Top = QStringLiteral("5px");
    // Overrides the 5px already on the top side; a leftover would make the sides differ and rule
    // out "margin: 0".
    SetAllSides(v, EdgeSetId::Margin, QStringLiteral("0"));
    EXPECT_EQ(model.StyleText(), QStringLiteral("{ margin: 0;}"));
    EXPECT_EQ(AllSidesValue(v, EdgeSetId::Margin), QStringLiteral("0"));
    EXPECT_EQ(SideValue(v, EdgeSetId::Margin, Edge::Left), QStringLiteral("0"));

    SetSide(v, EdgeSetId::Margin, Edge::Left, QStringLiteral("auto"));
    EXPECT_EQ(model.StyleText(),
              QStringLiteral("{ margin-top: 0; margin-right: 0; margin-bottom: 0; margin-left: auto;}"));
    // With left at auto and the others at 0 there is no single value to show, which is reported as
    // nullopt and not as an empty string.
    EXPECT_EQ(AllSidesValue(v, EdgeSetId::Margin), std::nullopt);

    // Two values follow the CSS order: the first goes to top and bottom, the second to right and
    // left. Left therefore reads 2px and bottom 1px.
    SetAllSides(v, EdgeSetId::Padding, QStringLiteral("1px 2px"));
    EXPECT_EQ(SideValue(v, EdgeSetId::Padding, Edge::Left), QStringLiteral("2px"));
    EXPECT_EQ(SideValue(v, EdgeSetId::Padding, Edge::Bottom), QStringLiteral("1px"));
    // An empty value clears all four sides. Once both sets are cleared the model composes to
    // nothing at all, not to an empty pair of braces.
    SetAllSides(v, EdgeSetId::Padding, QString());
    SetAllSides(v, EdgeSetId::Margin, QString());
    EXPECT_EQ(model.StyleText(), QString());
}
