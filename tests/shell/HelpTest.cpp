#include "shell/HelpContents.h"
#include "shell/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

TEST(HelpContents, ListsThePagesOfTheHelpFolderInOrder)
{
    const auto entries = HelpContents::ReadContents(QStringLiteral(
        "<ul><li><A HREF=\"windows.html\">The <b>windows</b></a></li>\n"
        "<li><a class=\"x\" href=\"options.html#ext\">Options\n &amp; settings</a></li>"
        "<li><a href=\"#top\">Top</a> <a href=\"https://example.org/\">Elsewhere</a></li></ul>"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, QStringLiteral("The windows"));
    EXPECT_EQ(entries[0].file, QStringLiteral("windows.html"));
    EXPECT_EQ(entries[1].title, QStringLiteral("Options & settings"));
    EXPECT_EQ(entries[1].file, QStringLiteral("options.html#ext"));
}

TEST(HelpContents, AMissingHelpIsNotFound)
{
    EXPECT_TRUE(HelpContents::Locate(QStringLiteral("/nonexistent/bin")).isEmpty());
}

// Corvanel's own help: found from the program's folder, every page of its contents present.
TEST(ShowHelp, OpensCorvanelsHelpAtItsContents)
{
    const QString index = HelpContents::Locate(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(index.isEmpty()) << "no help beside " << qPrintable(QCoreApplication::applicationDirPath());

    ShowHelp();
    HelpWindow *window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    ShowHelp(); // a second request reuses the window
    EXPECT_EQ(OpenHelpWindow(), window);

    QListWidget *contents = window->Contents();
    ASSERT_GE(contents->count(), 5);
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Corvanel Help")));
    for (int row = 1; row < contents->count(); ++row) {
        const QString file = contents->item(row)->data(Qt::UserRole).toString();
        EXPECT_TRUE(QFileInfo::exists(QFileInfo(index).dir().filePath(file))) << qPrintable(file);
        window->ShowEntry(row);
        EXPECT_TRUE(window->Browser()->toPlainText().contains(contents->item(row)->text()))
            << qPrintable(contents->item(row)->text());
    }
    CloseHelp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
}

} // namespace
