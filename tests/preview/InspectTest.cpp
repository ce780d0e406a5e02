#include "PreviewTestSupport.h"

#include "css/StyleSheetText.h"
#include "preview/InspectablePreview.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

using namespace corvanel;
using namespace corvanel::testing;

namespace {

colStyles entriesOf(const QString &css)
{
    return StyleSheetText::Read(css).Styles();
}

// The centre of the element with the id, in the view's pixels.
QPoint centreOf(PagePreview &preview, const QString &id)
{
    const QVariantList box = Evaluate(preview,
                                      QStringLiteral("(function () {"
                                                     "  var r = document.getElementById('%1')"
                                                     ".getBoundingClientRect();"
                                                     "  return [r.left + r.width / 2, r.top + r.height / 2];"
                                                     "})()")
                                          .arg(id))
                                 .toList();
    if (box.size() != 2)
        return {};
    const qreal zoom = preview.Page()->zoomFactor();
    return QPointF(box[0].toDouble() * zoom, box[1].toDouble() * zoom).toPoint();
}

class InspectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // On disk site.css says nothing of .note; its open document (unsaved) does.
        sitePath = WriteFile(dir, QStringLiteral("site.css"), "p { color: red }\n");
        themePath = WriteFile(dir, QStringLiteral("theme.css"), "");
        otherPath = WriteFile(dir, QStringLiteral("other.css"), "");
        site = QStringLiteral(
            "p { color: red }\n.note, #nothing { margin: 0 }\n@media print { p { color: black } }\n"
            "p::first-line { color: blue }\nem { color: green }\n");
        theme = QStringLiteral(
            "body p.note { color: teal }\np { font-weight: bold }\n:where(#x) { color: gray }\n");
        sources.texts.insert(sitePath, site);
        sources.texts.insert(themePath, theme);
        sources.texts.insert(otherPath, QStringLiteral("p { color: black }"));
        inspector.SetSheetsProvider([this] {
            // The order of opening, not the page's; other.css is open but not used by the page.
            return std::vector<InspectablePreview::OpenSheet> {
                { themePath, entriesOf(theme) },
                { otherPath, entriesOf(QStringLiteral("p { color: black }")) },
                { sitePath, entriesOf(site) },
            };
        });
        inspector.resize(600, 500);
    }

    QTemporaryDir dir;
    QString sitePath, themePath, otherPath, site, theme;
    FakeSources sources;
    InspectablePreview inspector { nullptr, &sources };
};

TEST_F(InspectTest, AClickSelectsTheTagAndListsTheMatchingEntriesInCascadeOrder)
{
    const QString page = QStringLiteral("<!DOCTYPE html>\r\n<html><head>\r\n"
                                        "<link rel=\"stylesheet\" href=\"site.css\">\r\n"
                                        "<link rel=\"stylesheet\" href=\"theme.css\">\r\n"
                                        "<!-- <p id=\"x\"> -->\r\n</head>\r\n<body>\r\n"
                                        "<p class=\"note\" id=\"x\" style=\"padding: 20px\">A note</p>\r\n"
                                        "</body></html>\r\n");
    inspector.SetPage(page, dir.filePath(QStringLiteral("page.html")));
    inspector.show();
    ASSERT_TRUE(WaitForLoad(*inspector.preview()));
    // The page's own scripts are off: what Corvanel asks runs in a world of its own.
    ASSERT_FALSE(inspector.preview()->RunsScripts());

    QSignalSpy tags(&inspector, &InspectablePreview::tagInspected);
    QSignalSpy done(&inspector, &InspectablePreview::inspected);
    inspector.btnInspect->click();
    ASSERT_TRUE(inspector.Inspecting());
    const QPoint at = centreOf(*inspector.preview(), QStringLiteral("x"));
    ASSERT_FALSE(at.isNull());
    QWidget *surface = inspector.preview()->View()->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    ASSERT_TRUE(done.count() > 0 || done.wait(10000));

    ASSERT_EQ(tags.count(), 1);
    EXPECT_EQ(tags.first().first().value<qsizetype>(), page.indexOf(QStringLiteral("<p class")));

    std::vector<std::pair<QString, qsizetype>> listed;
    for (const InspectablePreview::Listed &entry : inspector.ListedEntries())
        listed.emplace_back(QFileInfo(entry.path).fileName(), entry.entry);
    const std::vector<std::pair<QString, qsizetype>> expected = {
        { QStringLiteral("theme.css"), 0 }, // body p.note 0,1,2
        { QStringLiteral("site.css"), 1 }, // .note 0,1,0
        { QStringLiteral("theme.css"), 1 }, // p, the later sheet
        { QStringLiteral("site.css"), 0 }, // p
        { QStringLiteral("theme.css"), 2 }, // :where(#x) 0,0,0
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(inspector.lstMatches->count(), 5);

    // Choosing an entry asks for it by its sheet, place and name.
    QSignalSpy chosen(&inspector, &InspectablePreview::entryChosen);
    emit inspector.lstMatches->itemActivated(inspector.lstMatches->item(1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().at(0).toString(), sitePath);
    EXPECT_EQ(chosen.first().at(1).value<qsizetype>(), 1);
    EXPECT_EQ(chosen.first().at(2).toString(), QStringLiteral(".note, #nothing"));
}

} // namespace
