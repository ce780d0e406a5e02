#include "widgets/StyleListFilter.h"
#include "common/FakePrompts.h"
#include "document/StyleSheetDocument.h"
#include "widgets/StyleSheetList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace corvanel;
using namespace corvanel::test;

namespace {

QStringList L(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

const QString sheet = QStringLiteral("<STYLE>\r\n<!--\r\n"
                                     ".btn { color: red; }\r\n"
                                     ".card { color: blue; }\r\n"
                                     ".btn-primary { color: white; }\r\n"
                                     "H1 { font-size: 20pt; }\r\n"
                                     ".BTN-lg { font-size: 14pt; }\r\n"
                                     "-->\r\n</STYLE>");

class StyleListFilterTest : public ::testing::Test {
protected:
    StyleListFilterTest() : list(document, StyleEntryEditor())
    {
        list.SetData(sheet);
        list.filterBox()->show();
        list.resize(400, 300);
        list.show();
        QApplication::setActiveWindow(&list);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
    }

    QTreeWidget *view() const { return list.listView(); }
    StyleListFilter *filter() const { return list.filterBox(); }
    // The names of the rows shown, in the list's order.
    QStringList shown() const
    {
        QStringList names;
        for (QTreeWidgetItem *row : list.ListItems())
            if (!row->isHidden())
                names << row->text(0);
        return names;
    }
    QString selectedName() const
    {
        const QTreeWidgetItem *row = list.SelectedItem();
        return row ? row->text(0) : QString();
    }
    void select(const char *name)
    {
        for (QTreeWidgetItem *row : list.ListItems())
            if (row->text(0) == QLatin1String(name))
                view()->setCurrentItem(row);
    }

    InstalledFakePrompts prompts;
    StyleSheetDocument document;
    StyleSheetList list;
};

TEST_F(StyleListFilterTest, ShowsTheRowsWhoseNameHoldsTheTextInAnyCase)
{
    const struct {
        const char *text;
        QStringList shown;
    } cases[] = {
        { "btn", L({ ".btn", ".btn-primary", ".BTN-lg" }) },
        { "BTN-", L({ ".btn-primary", ".BTN-lg" }) },
        { "h1", L({ "H1" }) },
        { "zzz", L({}) },
        { "", L({ ".btn", ".card", ".btn-primary", "H1", ".BTN-lg" }) },
    };
    for (const auto &c : cases) {
        filter()->SetText(QLatin1String(c.text));
        EXPECT_EQ(shown(), c.shown) << c.text;
        EXPECT_EQ(filter()->ShownCount(), c.shown.size()) << c.text;
        // Filtering hides rows; it takes none away.
        EXPECT_EQ(list.Count(), 5) << c.text;
    }
    EXPECT_EQ(document.entryCount(), 5);
    EXPECT_FALSE(document.isModified());
}

TEST_F(StyleListFilterTest, KeepsTheSortAndTheSelectionOfARowItShows)
{
    list.SortByColumn(0); // the first click on the names sorts them descending
    const QStringList sorted = shown();
    QStringList sortedButtons;
    for (const QString &name : sorted)
        if (name.contains(QLatin1String("btn"), Qt::CaseInsensitive))
            sortedButtons << name;
    select(".btn-primary");
    filter()->SetText(QStringLiteral("btn"));
    EXPECT_EQ(shown(), sortedButtons);
    EXPECT_EQ(selectedName(), QStringLiteral(".btn-primary"));
    EXPECT_EQ(list.SortOrder(), Qt::DescendingOrder);

    // A hidden row is selected for nothing, and selected again once it is shown.
    filter()->SetText(QStringLiteral("btn-l"));
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedEntryName(), std::nullopt);
    filter()->SetText(QStringLiteral("nothing"));
    EXPECT_EQ(list.SelectedItem(), nullptr);
    filter()->Clear();
    EXPECT_EQ(selectedName(), QStringLiteral(".btn-primary"));
    EXPECT_EQ(shown(), sorted);
}

// A new entry, a renamed one and the list filled anew from the text pass the filter as they come.
TEST_F(StyleListFilterTest, RowsThatComeLaterAreFiltered)
{
    filter()->SetText(QStringLiteral("card"));
    document.newEntry(QStringLiteral(".card-body"), QStringLiteral("{ color: red; }"), QString());
    document.newEntry(QStringLiteral("P"), QStringLiteral("{ color: red; }"), QString());
    EXPECT_EQ(shown(), L({ ".card", ".card-body" }));
    document.renameEntry(document.indexOfName(QStringLiteral(".btn")), QStringLiteral(".btn.card"));
    document.renameEntry(document.indexOfName(QStringLiteral(".card")), QStringLiteral(".panel"));
    EXPECT_EQ(shown(), L({ ".btn.card", ".card-body" }));
    list.SetData(sheet);
    EXPECT_EQ(shown(), L({ ".card" }));
    filter()->Clear();
    EXPECT_EQ(shown().size(), 5);
}

TEST_F(StyleListFilterTest, EscapeClearsAndTheKeysLeadToTheList)
{
    filter()->Focus();
    QTest::keyClicks(filter()->field(), QStringLiteral("btn-"));
    EXPECT_EQ(shown(), L({ ".btn-primary", ".BTN-lg" }));
    QTest::keyClick(filter()->field(), Qt::Key_Escape);
    EXPECT_EQ(filter()->Text(), QString());
    EXPECT_EQ(shown().size(), 5);
    EXPECT_TRUE(filter()->field()->hasFocus());
    QTest::keyClick(filter()->field(), Qt::Key_Escape); // empty: to the list
    EXPECT_TRUE(view()->hasFocus());

    filter()->Focus();
    QTest::keyClicks(filter()->field(), QStringLiteral("H"));
    QTest::keyClick(filter()->field(), Qt::Key_Down); // to the list, on the first row shown
    EXPECT_TRUE(view()->hasFocus());
    EXPECT_EQ(selectedName(), QStringLiteral("H1"));

    auto *label = filter()->findChild<QLabel *>(QStringLiteral("lblFilter"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), filter()->field());
    EXPECT_FALSE(filter()->field()->accessibleName().isEmpty());
}

// In the list, Enter asks for the entry to be edited, Delete for it to be removed, F2 edits its name.
TEST_F(StyleListFilterTest, TheListsKeys)
{
    int edits = 0;
    int removals = 0;
    QObject::connect(&list, &StyleSheetList::EditRequested, [&] { ++edits; });
    QObject::connect(&list, &StyleSheetList::RemoveRequested, [&] { ++removals; });
    view()->setFocus();
    view()->clearSelection();
    view()->setCurrentItem(view()->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // No row selected (a list just opened): Enter edits the row the keyboard stands on, selecting it
    // (before: nothing happened).
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(selectedName(), view()->topLevelItem(0)->text(0));
    edits = 0;
    select("H1");
    view()->setCurrentItem(list.SelectedItem(), 3); // a column other than the name's
    QTest::keyClick(view(), Qt::Key_Return);
    QTest::keyClick(view(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(removals, 1);
    QTest::keyClick(view(), Qt::Key_F2);
    auto *line = view()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("H1"));
    // Keys typed in the name's editor stay there.
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(removals, 1);
}

} // namespace
