/*
 * Checks the bookkeeping behind the host's tabs and the arithmetic of its window layouts, without
 * showing a window. AddFileTab hands out a number, the caller stores it as the document's tag, and
 * Append lists the document. From then on the key "K " plus that number leads back to it, until
 * Closeform frees the number again. The layout functions turn an area and a count into rectangles.
 */
#include "shell/DocumentList.h"
#include "common/FakePrompts.h"
#include "shell/WindowArrangements.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// The extensions come in the order style sheet, HTML, and replace the defaults in both label and
// pattern. The *.htm pattern stays whatever the HTML extension is.
TEST(DialogFilter, FollowsBothExtensions)
{
    EXPECT_EQ(DocumentList::DialogFilter(QStringLiteral(".css"), QStringLiteral(".html")),
              QStringLiteral("Cascading Style Sheets (*.css)|*.css|HTML Files (*.html;*.htm)|*.html;*.htm|"
                             "All files (*.*)|*.*"));
    EXPECT_EQ(DocumentList::DialogFilter(QStringLiteral(".txt"), QStringLiteral(".asp")),
              QStringLiteral("Cascading Style Sheets (*.txt)|*.txt|HTML Files (*.asp;*.htm)|*.asp;*.htm|"
                             "All files (*.*)|*.*"));
}

TEST(KindForPath, OnlyTheExactStyleSheetExtensionOpensAStyleSheet)
{
    test::InstalledFakePrompts prompts;
    // The extension is compared with the configured one, not with a fixed ".css": with ".txt"
    // configured, notes.txt opens as a style sheet. Whatever doesn't match becomes HTML, so no
    // path is left without a kind.
    const struct {
        const char *path;
        const char *css;
        DocumentKind kind;
    } cases[] = {
        { "/site/a.css", ".css", DocumentKind::StyleSheet },
        { "/site/SITE.CSS", ".css", DocumentKind::Html }, // letter case counts
        { "/site/page.html", ".css", DocumentKind::Html },
        { "/site/notes.txt", ".txt", DocumentKind::StyleSheet },
        { "/site/README", ".css", DocumentKind::Html }, // no extension at all
        { "C:\\site\\main.css", ".css", DocumentKind::StyleSheet },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentList::KindForPath(QLatin1String(c.path), QLatin1String(c.css)), c.kind) << c.path;
}

// Stands in for a document window: only its number matters to the list.
struct Numbered : DocumentWindow {
    // The number from AddFileTab. The list compares it to find a document, so it must be set for
    // DocumentForKey and Closeform to work.
    QString tag;
    DocumentKind Kind() const override { return DocumentKind::StyleSheet; }
    QWidget *Widget() override { return nullptr; }
    QString Caption() const override { return {}; }
    void SetCaption(const QString &) override { }
    QString Tag() const override { return tag; }
    void SetTag(const QString &t) override { tag = t; }
    QString FileName() const override { return {}; }
    bool Saved() const override { return true; }
    IoError LoadFile(const QString &) override { return {}; }
    bool QueryClose() override { return true; }
    void Activated() override { }
    QList<QMenu *> Menus() const override { return {}; }
    QMenu *WindowMenu() const override { return nullptr; }
    QAction *CommandAction(DocumentCommand) const override { return nullptr; }
};

// Writes each tab as "caption=key", for example "B=K 2", so one comparison covers order, caption
// and number.
QStringList captions(const DocumentList &list)
{
    QStringList out;
    for (const auto &tab : list.Tabs())
        out << tab.caption + QLatin1Char('=') + tab.key;
    return out;
}

TEST(DocumentList, NumbersWithTheSmallestFreeNumber)
{
    DocumentList list;
    Numbered a, b, c, d;
    // The first pair is written with its full type so that the second can be given in plain
    // braces.
    for (auto [window, caption] : { std::pair<Numbered *, const char *> { &a, "A" }, { &b, "B" } }) {
        window->SetTag(list.AddFileTab(QLatin1String(caption)));
        list.Append(window);
    }
    EXPECT_EQ(a.tag, QStringLiteral("1"));
    EXPECT_EQ(b.tag, QStringLiteral("2"));

    // Returns the document it removed, and its tab goes with it. Number 1 is now free while B
    // keeps 2.
    EXPECT_EQ(list.Closeform(QStringLiteral("1")), &a);
    // C takes the free number 1, but its tab goes to the end: the number says nothing about the
    // position. The new tab also becomes the selected one, at index 1.
    c.SetTag(list.AddFileTab(QStringLiteral("C")));
    list.Append(&c);
    EXPECT_EQ(c.tag, QStringLiteral("1"));
    EXPECT_EQ(captions(list), (QStringList { QStringLiteral("B=K 2"), QStringLiteral("C=K 1") }));
    EXPECT_EQ(list.SelectedTab(), 1);

    // Numbers 1 and 2 are in use, so D gets 3. Its tab exists at once, but the document can't be
    // found by key because Append was not called for it.
    d.SetTag(list.AddFileTab(QStringLiteral("D")));
    EXPECT_EQ(d.tag, QStringLiteral("3"));
    EXPECT_EQ(list.DocumentForKey(QStringLiteral("K 1")), &c);
    EXPECT_EQ(list.DocumentForKey(QStringLiteral("K 3")), nullptr); // not listed yet

    // An unknown number removes nothing and is no error.
    EXPECT_EQ(list.Closeform(QStringLiteral("9")), nullptr);
    EXPECT_EQ(list.Tabs().size(), 3u);
}

// Both captions match "SITE.css" when case is ignored, yet only the first changes. The result is
// the tab's index, or -1 when none matches.
TEST(DocumentList, RenamesTheFirstTabWhoseCaptionMatchesWithoutCase)
{
    DocumentList list;
    list.AddFileTab(QStringLiteral("site.css"));
    list.AddFileTab(QStringLiteral("Site.CSS"));
    EXPECT_EQ(list.RenameFile(QStringLiteral("SITE.css"), QStringLiteral("new.css")), 0);
    EXPECT_EQ(list.Tabs()[0].caption, QStringLiteral("new.css"));
    EXPECT_EQ(list.Tabs()[1].caption, QStringLiteral("Site.CSS"));
    EXPECT_EQ(list.RenameFile(QStringLiteral("other.css"), QStringLiteral("x")), -1);
}

TEST(WindowArrangements, TilesShareTheAreaWithoutGaps)
{
    // A width of 301 doesn't divide by three: each column gets 100, and the pixel left over goes
    // to the first. The columns therefore start at 0, 101 and 201 and end exactly at 301.
    const QRect area(0, 0, 301, 200);
    const auto columns = WindowArrangements::TileVertical(area, 3);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], QRect(0, 0, 101, 200));
    EXPECT_EQ(columns[1], QRect(101, 0, 100, 200));
    EXPECT_EQ(columns[2], QRect(201, 0, 100, 200));

    const auto rows = WindowArrangements::TileHorizontal(area, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], QRect(0, 0, 301, 100));
    EXPECT_EQ(rows[1], QRect(0, 100, 301, 100));

    // Icons line up from the bottom left, a new row above when one is full.
    const auto icons = WindowArrangements::ArrangeIcons(area, QSize(150, 30), 3);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0], QRect(0, 170, 150, 30));
    EXPECT_EQ(icons[1], QRect(150, 170, 150, 30));
    EXPECT_EQ(icons[2], QRect(0, 140, 150, 30));
    // No windows give an empty list, so callers need no check of their own before tiling.
    EXPECT_TRUE(WindowArrangements::TileVertical(area, 0).empty());
}

} // namespace
