// Opening a file that is open already brings its window to the front instead of making a second
// window that would save over the first.

#include "FakeDocument.h"
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "shell/frmHost.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace corvanel;
using corvanel::test::FakeDocument;
using corvanel::test::writeBytes;

namespace {

struct OpenTwice : ::testing::Test {
    OpenTwice()
    {
        for (const char *name : { "a.css", "b.html", "sub/a.css" }) {
            QDir().mkpath(QFileInfo(path(name)).absolutePath());
            EXPECT_TRUE(writeBytes(path(name), "x"));
        }
    }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    void open(const QString &file)
    {
        prompts.planOpen(file);
        host->OpenFile();
    }

    test::InstalledFakePrompts prompts;
    QTemporaryDir dir;
    MemorySettingsStore store;
    test::FakeFactory factory;
    std::unique_ptr<frmHost> host = std::make_unique<frmHost>(store, factory);
};

TEST_F(OpenTwice, TheSameFileUnderAnyOfItsNamesBringsItsWindowForward)
{
    ASSERT_TRUE(QFile::link(path("a.css"), path("link.css")));
    ASSERT_EQ(
        ::link(QFile::encodeName(path("a.css")).constData(), QFile::encodeName(path("hard.css")).constData()),
        0);
    open(path("a.css"));
    FakeDocument *sheet = factory.last();
    const QString sameFile[] = {
        path("a.css"),
        dir.path() + QStringLiteral("/./sub/../a.css"),
        dir.path() + QStringLiteral("//a.css"),
        path("link.css"), // a symbolic link to it
        path("hard.css"), // another hard link of it
    };
    for (const QString &name : sameFile) {
        SCOPED_TRACE(name.toStdString());
        open(path("b.html"));
        FakeDocument *page = factory.last();
        ASSERT_EQ(host->ActiveDocument(), page);
        const std::size_t made = factory.made.size();
        open(name);
        EXPECT_EQ(factory.made.size(), made); // no second window
        EXPECT_EQ(host->ActiveDocument(), sheet);
        EXPECT_EQ(host->DocumentArea()->currentSubWindow(), host->SubWindowOf(sheet));
        EXPECT_EQ(host->tabFiles()->count(), 2);
        EXPECT_EQ(host->tabFiles()->tabData(host->tabFiles()->currentIndex()).toString(),
                  QStringLiteral("K ") + sheet->Tag());
    }

    // Another file of the same name opens a window of its own; a new document always does.
    open(path("sub/a.css"));
    EXPECT_EQ(host->tabFiles()->count(), 3);
    host->NewFile(QString(), 1);
    host->NewFile(QString(), 1);
    EXPECT_EQ(host->tabFiles()->count(), 5);
}

} // namespace
