#include "PreviewTestSupport.h"

#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "preview/PreviewEngine.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace corvanel;
using namespace corvanel::testing;

namespace {

const QByteArray sheetOnDisk = "p { color: rgb(255, 0, 0); }\n";
const QString pageText = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"site.css\"></head>"
                                        "<body><p id=\"x\">Text</p></body></html>");

class PagePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sheetPath = WriteFile(dir, QStringLiteral("site.css"), sheetOnDisk);
        pagePath = dir.filePath(QStringLiteral("page.html"));
        preview.resize(500, 400);
    }

    QTemporaryDir dir;
    QString sheetPath;
    QString pagePath;
    MemorySettingsStore store;
    colSettings settings { store };
    FakeSources sources;
    PagePreview preview { &settings, &sources };
};

TEST_F(PagePreviewTest, ShowsALinkedSheetFromDiskAndItsOpenDocumentsUnsavedChange)
{
    preview.SetPage(pageText, pagePath);
    EXPECT_EQ(preview.View(), nullptr); // no engine before the preview is shown
    preview.show();
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(255, 0, 0)"));

    // The sheet is opened and changed in Corvanel; the file on disk still says red.
    sources.change(sheetPath, QStringLiteral("p { color: rgb(0, 128, 0); }"));
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(0, 128, 0)"));
}

} // namespace
