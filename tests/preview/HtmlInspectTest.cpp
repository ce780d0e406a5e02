#include "PreviewTestSupport.h"

#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "platform/ModalRunner.h"
#include "preview/InspectablePreview.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/frmHost.h"
#include "ui/frmEditor.h"
#include "ui/frmFile.h"
#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

using namespace corvanel;
using namespace corvanel::testing;

namespace {

// A page and the two sheets it links to, open in a real host; Inspect in the page's preview.
class HtmlInspectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sitePath = WriteFile(dir, QStringLiteral("site.css"), "p { color: red }\n.lead { margin: 0 }\n");
        themePath = WriteFile(dir, QStringLiteral("theme.css"), "p { color: blue }\n");
        pagePath = WriteFile(
            dir, QStringLiteral("page.html"),
            "<html><head><link rel=\"stylesheet\" href=\"site.css\">\r\n"
            "<link rel=\"stylesheet\" href=\"theme.css\"></head>\r\n"
            "<body><p class=\"lead\" id=\"x\" style=\"padding: 30px\">Text</p></body></html>\r\n");
        host.resize(1100, 700);
        host.show();
    }

    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    frmHost host { store, factory };
    QTemporaryDir dir;
    QString sitePath, themePath, pagePath;
};

TEST_F(HtmlInspectTest, AClickSelectsTheTagInTheTextAndAnEntryChosenOpensInItsSheet)
{
    host.NewFile(sitePath, 1);
    host.NewFile(themePath, 1);
    host.NewFile(pagePath, 2);
    auto *page = dynamic_cast<frmFileEditor *>(host.ActiveDocument());
    ASSERT_NE(page, nullptr);
    page->CommandAction(DocumentCommand::Preview)->trigger();
    ASSERT_NE(page->Inspector(), nullptr);
    PagePreview &preview = *page->Preview();
    ASSERT_TRUE(WaitForLoad(preview));

    InspectablePreview &inspector = *page->Inspector();
    QSignalSpy done(&inspector, &InspectablePreview::inspected);
    inspector.btnInspect->click();
    const QVariantList box = Evaluate(preview,
                                      QStringLiteral(
                                          "(function () { var r = document.getElementById('x')"
                                          ".getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()"))
                                 .toList();
    ASSERT_EQ(box.size(), 2);
    const qreal zoom = preview.Page()->zoomFactor();
    QTest::mouseClick(preview.View()->focusProxy(), Qt::LeftButton, {},
                      QPointF(box[0].toDouble() * zoom, box[1].toDouble() * zoom).toPoint());
    ASSERT_TRUE(done.count() > 0 || done.wait(10000));

    // The start tag, from its "<" through its ">", is selected in the page's text.
    EXPECT_EQ(page->rchEditor->selText(),
              QStringLiteral("<p class=\"lead\" id=\"x\" style=\"padding: 30px\">"));
    // theme.css comes later in the page: its p wins over site.css's; .lead outweighs both.
    QStringList listed;
    for (int i = 0; i < inspector.lstMatches->count(); ++i)
        listed << inspector.lstMatches->item(i)->text().simplified();
    EXPECT_EQ(listed,
              QStringList({ QStringLiteral(".lead (site.css)"), QStringLiteral("p (theme.css)"),
                            QStringLiteral("p (site.css)") }));

    // Choosing "p (site.css)" brings its window to the front and opens the entry in the editor.
    QString edited;
    ScopedModalHandler modal([&](QDialog &dialog) {
        if (auto *editor = dynamic_cast<frmEditor *>(&dialog))
            edited = editor->StyleName();
        return int(QDialog::Rejected);
    });
    emit inspector.lstMatches->itemActivated(inspector.lstMatches->item(2));
    auto *sheet = dynamic_cast<frmFile *>(host.ActiveDocument());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->FileName(), sitePath);
    EXPECT_EQ(edited, QStringLiteral("p"));
}

} // namespace
