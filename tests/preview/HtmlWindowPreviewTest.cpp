#include "PreviewTestSupport.h"

#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "document/HtmlDocument.h"
#include "document/StyleSheetDocument.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/frmHost.h"
#include "ui/frmFile.h"
#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTest>

using namespace corvanel;
using namespace corvanel::testing;

namespace {

// A page and the style sheet it links to, open in a real host.
class HtmlWindowPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sheetPath = WriteFile(dir, QStringLiteral("site.css"), "p { color: rgb(255, 0, 0); }\n");
        pagePath = WriteFile(dir, QStringLiteral("page.html"),
                             "<html><head><link rel=\"stylesheet\" href=\"site.css\"></head>\n"
                             "<body><p id=\"x\">Text</p></body></html>\n");
        host.resize(1000, 700);
        host.show();
    }

    frmFileEditor *openPage()
    {
        host.NewFile(pagePath, 2);
        return dynamic_cast<frmFileEditor *>(host.ActiveDocument());
    }

    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    frmHost host { store, factory };
    QTemporaryDir dir;
    QString sheetPath;
    QString pagePath;
};

TEST_F(HtmlWindowPreviewTest, EveryEditOfAnOpenSheetShowsInThePreviewOfAPageThatUsesIt)
{
    frmFileEditor *page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->CommandAction(DocumentCommand::Preview), nullptr);
    page->CommandAction(DocumentCommand::Preview)->trigger();
    ASSERT_NE(page->Preview(), nullptr);
    ASSERT_TRUE(WaitForLoad(*page->Preview()));
    EXPECT_EQ(ColourOf(*page->Preview(), QStringLiteral("x")), QStringLiteral("rgb(255, 0, 0)"));

    host.NewFile(sheetPath, 1);
    auto *sheet = dynamic_cast<frmFile *>(host.ActiveDocument());
    ASSERT_NE(sheet, nullptr);
    StyleSheetDocument &document = sheet->document();

    // An entry edited (as the list and the entry editor do), then a key typed into the text.
    document.editEntry(0, QStringLiteral("p"), QStringLiteral("{ color: rgb(0, 128, 0); }"), QString());
    ASSERT_TRUE(WaitForLoad(*page->Preview()));
    EXPECT_EQ(ColourOf(*page->Preview(), QStringLiteral("x")), QStringLiteral("rgb(0, 128, 0)"));
    const qsizetype at = document.text().indexOf(QStringLiteral("128"));
    ASSERT_GE(at, 0);
    document.typeText(TextChange { at, QStringLiteral("128"), QStringLiteral("64") });
    ASSERT_TRUE(WaitForLoad(*page->Preview()));
    EXPECT_EQ(ColourOf(*page->Preview(), QStringLiteral("x")), QStringLiteral("rgb(0, 64, 0)"));

    // Closed without saving: the file on disk is what the page uses again.
    prompts.planAnswer(PromptAnswer::No);
    ASSERT_TRUE(host.SubWindowOf(sheet)->close());
    ASSERT_TRUE(WaitForLoad(*page->Preview()));
    EXPECT_EQ(ColourOf(*page->Preview(), QStringLiteral("x")), QStringLiteral("rgb(255, 0, 0)"));
}

TEST_F(HtmlWindowPreviewTest, ThePreviewFollowsThePageAndTheNextWindowOpensWithIt)
{
    frmFileEditor *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->PreviewShown());
    EXPECT_EQ(page->Preview(), nullptr); // no engine for a window that does not show it
    QAction *button = host.ToolButton(QStringLiteral("btnPreview"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isChecked());

    button->trigger();
    EXPECT_TRUE(page->PreviewShown());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(host.Settings().Item(SettingKeys::ShowPagePreview), SettingKeys::True);
    PagePreview &preview = *page->Preview();
    ASSERT_TRUE(WaitForLoad(preview));
    // Beside the preview the text wraps within its own width.
    EXPECT_LE(page->rchEditor->rightMargin(), page->rchEditor->width());
    const QList<int> sizes = page->splEditor->sizes();
    EXPECT_GT(sizes.value(1), 0);

    // The keyboard stays in the text while the preview follows it.
    host.activateWindow();
    page->rchEditor->editor()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), page->rchEditor->editor());
    const qsizetype at = page->Page().text().indexOf(QStringLiteral("Text"));
    page->Page().replaceText(TextChange { at, QStringLiteral("Text"), QStringLiteral("New text") },
                             QStringLiteral("Replace"));
    ASSERT_TRUE(WaitForLoad(preview));
    QTest::qWait(100);
    EXPECT_EQ(QApplication::focusWidget(), page->rchEditor->editor());
    EXPECT_EQ(Evaluate(preview, QStringLiteral("document.getElementById('x').textContent")).toString(),
              QStringLiteral("New text"));
    // Colouring the tags hides the text for a moment; the preview keeps its share.
    page->colourCodeFile();
    EXPECT_EQ(page->splEditor->sizes(), sizes);

    host.NewFile(QString(), 2);
    auto *next = dynamic_cast<frmFileEditor *>(host.ActiveDocument());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, page);
    EXPECT_TRUE(next->PreviewShown());
    EXPECT_TRUE(next->CommandAction(DocumentCommand::Preview)->isChecked());
    // Made beside the text before the window had its size, it still takes half.
    QCoreApplication::processEvents();
    EXPECT_NEAR(next->rchEditor->width(), next->Preview()->width(), next->splEditor->width() / 10);
    next->CommandAction(DocumentCommand::Preview)->trigger();
    EXPECT_FALSE(next->PreviewShown());
    EXPECT_EQ(host.Settings().Item(SettingKeys::ShowPagePreview), SettingKeys::False);
}

} // namespace
