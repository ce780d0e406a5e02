/*
 * Drives the find bar of a shown window with real key events, as one continuous session over a
 * small page with three matches. Each step starts from the selection, options and focus left by
 * the one before, so the steps cannot be reordered or run singly. Searching comes first, then
 * replace all with its undo and redo, and last the closing of the bar. The text box, the document
 * and its undo stack are compared along the way, since an edit made from the bar must reach all
 * three.
 */
#include "common/test_frmSupport.h"

#include "ui/frmFileEditor.h"
#include "widgets/FindBar.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace corvanel::htmltest {
namespace {

// Find, the find keys and replace all in the HTML window, with the page read from a file.
TEST(PageWindowFind, FindKeysAndReplaceAllAsOneStep)
{
    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    frmFileEditor window(host);
    const QString path = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(writeBytes(path, "<p class=\"red\">Red</p>\n<p>red</p>\n"));
    ASSERT_FALSE(window.LoadFile(path).failed());
    window.resize(640, 480);
    window.show();
    QApplication::setActiveWindow(&window);
    // Key events are sent to the focus widget, which is null while no window of the application is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RichTextBox *box = window.rchEditor;
    FindBar *bar = window.findBar();
    // Taken before the bar opens; the layout checks after opening and after Escape both compare
    // with it.
    const QRect full = box->geometry();
    box->setFocus();
    box->setSelStart(0);

    const struct {
        const char *item;
        QKeySequence key;
    } keys[] = {
        { "mnuEditFind", QKeySequence(Qt::CTRL | Qt::Key_F) },
        { "mnuEditFindNext", QKeySequence(Qt::Key_F3) },
        { "mnuEditFindPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3) },
    };
    for (const auto &key : keys)
        EXPECT_EQ(window.MenuItem(QLatin1String(key.item))->shortcut(), key.key) << key.item;

    // The bar opens under the editor, which gives it the room.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_F));
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->findField()->hasFocus());
    // `QRect::bottom()` is top + height - 1, so the bar's first row of pixels is one below it.
    EXPECT_EQ(bar->geometry().top(), box->geometry().bottom() + 1);
    EXPECT_EQ(box->geometry().height() + bar->height(), full.height());
    EXPECT_EQ(bar->width(), full.width());

    QTest::keyClicks(bar->findField(), QStringLiteral("red"));
    // The ten characters before the attribute value put the first match at 10. Case is ignored at
    // this point, so "Red" at 15 is counted too, making three.
    EXPECT_EQ(box->selStart(), 10); // class="red"
    EXPECT_EQ(bar->CountText(), QStringLiteral("1 of 3"));
    bar->wholeWordBox()->setChecked(true);
    // Match case is what drops "Red"; all three matches are whole words already.
    bar->matchCaseBox()->setChecked(true);
    EXPECT_EQ(bar->CountText(), QStringLiteral("1 of 2"));
    QTest::keySequence(bar->findField(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(box->selText(), QStringLiteral("red"));
    // The file has bare line feeds but the box holds CR LF: the first line takes 22 characters and
    // its ending two, so the second line starts at 24 and "red" follows its three-character tag at
    // 27.
    EXPECT_EQ(box->selStart(), 27);
    box->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::Key_F3));
    // With matches at 10 and 27 only, the next one after 27 is 10 again, and stepping back from 10
    // wraps to 27.
    EXPECT_EQ(box->selStart(), 10);
    EXPECT_EQ(bar->Note(), QStringLiteral("Wrapped around to the start"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(box->selStart(), 27);

    const QString before = box->text();
    const int steps = window.Page().undoStack().count();
    bar->replaceField()->setFocus();
    QTest::keyClicks(bar->replaceField(), QStringLiteral("blue"));
    // Both options are still checked, so the capitalised "Red" stays. Two replacements must add
    // just one step to the count taken above.
    EXPECT_EQ(bar->ReplaceAll(), 2);
    EXPECT_EQ(box->text(), QStringLiteral("<p class=\"blue\">Red</p>\r\n<p>blue</p>\r\n"));
    EXPECT_EQ(window.Page().text(), box->text());
    EXPECT_EQ(window.Page().undoStack().count(), steps + 1);
    EXPECT_EQ(window.Page().undoStack().undoText(), QStringLiteral("Replace all"));
    EXPECT_FALSE(window.Saved());
    // Undo in the bar's fields takes back the document's step, not the typing in the field.
    QTest::keySequence(bar->replaceField(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(box->text(), before);
    EXPECT_EQ(bar->replaceField()->text(), QStringLiteral("blue"));
    // Undoing returns to the text that was loaded, and the window counts as saved again.
    EXPECT_TRUE(window.Saved());
    QTest::keySequence(bar->replaceField(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(window.Page().text(), QStringLiteral("<p class=\"blue\">Red</p>\r\n<p>blue</p>\r\n"));

    // Escape closes the bar and gives the editor its room back.
    QTest::keyClick(bar->replaceField(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(box->geometry(), full);
    EXPECT_TRUE(box->hasFocus());
}

} // namespace
} // namespace corvanel::htmltest
