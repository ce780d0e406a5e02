#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/frmHost.h"
#include "ui/frmFile.h"
#include "widgets/FindBar.h"
#include "widgets/StyleSheetList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString writeSheet(const QTemporaryDir &dir, const QString &name)
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<STYLE>\r\n<!--\r\n\tP\r\n\t{ color: red; }\r\n-->\r\n</STYLE>\r\n");
    return path;
}

// Each style sheet opened in the host, the first and the ones opened after it, has the keyboard
// in its list; the list's keys and the window's find keys work there at once.
TEST(StyleSheetKeyboard, EachNewlyOpenedSheetHasTheKeyboardInItsList)
{
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    QTemporaryDir dir;
    frmHost host(store, factory);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    for (const char *name : { "one.css", "two.css" }) {
        host.OpenFiles({ writeSheet(dir, QLatin1String(name)) });
        auto *sheet = dynamic_cast<frmFile *>(host.ActiveDocument());
        ASSERT_NE(sheet, nullptr) << name;
        EXPECT_EQ(QApplication::focusWidget(), sheet->styleList()->listView()) << name;
    }
    auto *sheet = dynamic_cast<frmFile *>(host.ActiveDocument());
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_TRUE(sheet->findBar()->isVisible());
    host.close();
}

} // namespace
