#include "PreviewTestSupport.h"

#include "preview/EngineStylePreview.h"
#include "ui/frmEditor.h"

using namespace corvanel;
using namespace corvanel::testing;

namespace {

TEST(EditorSample, TheEngineDrawsEveryPropertyOfTheEntryOnceTheEditorIsOpen)
{
    frmEditor editor;
    editor.UseEngineSample();
    ASSERT_NE(editor.EngineSample(), nullptr);
    PagePreview &sample = *editor.EngineSample()->preview();
    editor.SetStyleText(QStringLiteral("{ color: rgb(1, 2, 3); text-shadow: rgb(255, 0, 0) 1px 1px 0px; "
                                       "outline: 2px dashed rgb(0, 0, 255) }"));
    EXPECT_EQ(sample.View(), nullptr); // no engine before the editor is opened

    editor.show();
    ASSERT_TRUE(WaitForLoad(sample));
    const auto computed = [&](const char *property) {
        return Evaluate(sample,
                        QStringLiteral("getComputedStyle(document.querySelector('p')).%1")
                            .arg(QString::fromUtf8(property)))
            .toString();
    };
    EXPECT_EQ(computed("color"), QStringLiteral("rgb(1, 2, 3)"));
    EXPECT_EQ(computed("textShadow"), QStringLiteral("rgb(255, 0, 0) 1px 1px 0px"));
    EXPECT_EQ(computed("outlineStyle"), QStringLiteral("dashed"));

    // A change of a field is drawn too.
    editor.SetStyleText(QStringLiteral("{ color: rgb(0, 128, 0) }"));
    ASSERT_TRUE(WaitForLoad(sample));
    EXPECT_EQ(computed("color"), QStringLiteral("rgb(0, 128, 0)"));
}

} // namespace
