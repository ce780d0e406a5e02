#include "PreviewTestSupport.h"

#include "common/StylesheetTestSupport.h"
#include "core/PreviewPageChoices.h"
#include "document/StyleSheetDocument.h"
#include "preview/InspectablePreview.h"
#include "preview/PreviewSite.h"
#include "ui/frmFile.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QWebEngineView>

using namespace corvanel;
using namespace corvanel::testing;

namespace {

// The host's open documents, here the one style sheet window.
class WindowSources : public PreviewSources {
public:
    std::optional<QString> OpenDocumentText(const QString &path) const override
    {
        if (window && !window->FileName().isEmpty()
            && PreviewSite::fileKey(path) == PreviewSite::fileKey(window->FileName()))
            return window->document().fileText();
        return std::nullopt;
    }
    void watch(frmFile *sheet)
    {
        window = sheet;
        connect(&sheet->document(), &StyleSheetDocument::textChanged, this,
                [this] { emit documentChanged(window->FileName()); });
    }
    frmFile *window = nullptr;
};

class PreviewHost : public test::FakeHost {
public:
    PreviewSources *PreviewDocuments() override { return &sources; }
    std::vector<OpenStyleSheet> OpenStyleSheets() const override
    {
        return { { sources.window->FileName(), sources.window->document().entries() } };
    }
    WindowSources sources;
};

QVariant evaluate(frmFile &window, const char *script)
{
    return Evaluate(*window.Preview()->preview(), QString::fromUtf8(script));
}

class SheetPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sheetPath = WriteFile(dir, QStringLiteral("site.css"),
                              "h1 { color: rgb(0, 0, 255) }\n.note { color: rgb(255, 0, 0) }\n");
        window.LoadFile(sheetPath);
        host.sources.watch(&window);
        window.resize(900, 500);
    }

    test::InstalledFakePrompts prompts;
    QTemporaryDir dir;
    QString sheetPath;
    PreviewHost host;
    frmFile window { host };
};

TEST_F(SheetPreviewTest, TheSpecimenPageShowsTheSheetAndFollowsItsEdits)
{
    EXPECT_EQ(window.Preview(), nullptr); // no engine until the preview is asked for
    window.show();
    window.SetPreviewShown(true);
    PagePreview &preview = *window.Preview()->preview();
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(evaluate(window, "getComputedStyle(document.querySelector('h1')).color").toString(),
              QStringLiteral("rgb(0, 0, 255)"));
    EXPECT_EQ(evaluate(window, "getComputedStyle(document.querySelector('div.note')).color").toString(),
              QStringLiteral("rgb(255, 0, 0)"));

    // An edit through the entry editor's path, unsaved: the sample shows it, and a new entry gets one.
    window.document().editEntry(1, QStringLiteral(".note"), QStringLiteral("{ color: rgb(0, 128, 0) }"),
                                QString());
    window.document().newEntry(QStringLiteral("#top"), QStringLiteral("{ color: rgb(1, 2, 3) }"), QString());
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(evaluate(window, "getComputedStyle(document.querySelector('div.note')).color").toString(),
              QStringLiteral("rgb(0, 128, 0)"));
    EXPECT_EQ(evaluate(window, "getComputedStyle(document.getElementById('top')).color").toString(),
              QStringLiteral("rgb(1, 2, 3)"));
    EXPECT_TRUE(window.document().isModified());
}

TEST_F(SheetPreviewTest, AChosenPageIsRememberedForTheSheetAndInspectOpensAnEntry)
{
    const QString pagePath = WriteFile(
        dir, QStringLiteral("page.html"),
        "<html><head><link rel=\"stylesheet\" href=\"site.css\"></head>"
        "<body><p class=\"note\" id=\"x\" style=\"padding: 30px\">Note</p></body></html>");
    window.show();
    window.SetPreviewShown(true);
    PagePreview &preview = *window.Preview()->preview();
    ASSERT_TRUE(WaitForLoad(preview));
    window.SetPreviewPage(pagePath);
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(255, 0, 0)"));
    EXPECT_EQ(PreviewPageChoices::PageFor(host.settings, sheetPath), pagePath);

    // The next window of this sheet previews it with the same page.
    frmFile again(host);
    again.LoadFile(sheetPath);
    EXPECT_EQ(again.PreviewPage(), pagePath);

    // Inspect the paragraph: the sheet's .note is listed; choosing it asks the host to open it.
    InspectablePreview &inspector = *window.Preview();
    QSignalSpy done(&inspector, &InspectablePreview::inspected);
    inspector.SetInspecting(true);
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
    ASSERT_EQ(inspector.lstMatches->count(), 1);
    emit inspector.lstMatches->itemActivated(inspector.lstMatches->item(0));
    EXPECT_EQ(host.calls.filter(QStringLiteral("EditStyleSheetEntry")),
              QStringList { QStringLiteral("EditStyleSheetEntry:%1:1:.note").arg(sheetPath) });

    // Back to the specimen page: the choice is forgotten.
    window.SetPreviewPage(QString());
    EXPECT_EQ(PreviewPageChoices::PageFor(host.settings, sheetPath), QString());
}

TEST_F(SheetPreviewTest, APageThatCannotBeReadIsToldAndTheSpecimenPageShownInstead)
{
    window.show();
    window.SetPreviewShown(true);
    PagePreview &preview = *window.Preview()->preview();
    ASSERT_TRUE(WaitForLoad(preview));
    window.SetPreviewPage(dir.filePath(QStringLiteral("gone.html")));
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblPreviewPage"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Specimen page: gone.html cannot be read"));
    EXPECT_FALSE(label->toolTip().isEmpty()); // the reason
    EXPECT_TRUE(preview.PageHtml().contains(QStringLiteral("class=\"note\"")));
}

} // namespace
