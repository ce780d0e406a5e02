#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "css/clsStyleFile.h"
#include "platform/ModalRunner.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/frmHost.h"
#include "ui/frmEditor.h"
#include "ui/frmFile.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleSheetList.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// The road of a typical request: open a style sheet, change one entry in the editor, save, and find
// the change in the file.
TEST(Road, OpenEditSaveReadBack)
{
    // The prompts, store and factory are declared before the host because locals are destroyed in
    // reverse order, so they are still alive while the host is torn down.
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("road.css"));
    // The test saves over the file it opens, so it works on a copy and leaves the shared test data
    // as it was. QFile::copy refuses to overwrite, which can't happen in a fresh directory.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANEL_TEST_DATA "/shell/road.css"), path));

    frmHost host(store, factory);
    host.show();
    // The answer must be planned before the trigger, since the action asks for the path during
    // that call.
    prompts.planOpen(path);
    host.ToolButton(QStringLiteral("btnOpen"))->trigger();

    auto *sheet = dynamic_cast<frmFile *>(host.ActiveDocument());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Caption(), QStringLiteral("road.css"));
    ASSERT_EQ(host.tabFiles()->count(), 1);
    EXPECT_EQ(host.tabFiles()->tabText(0), QStringLiteral("road.css"));
    EXPECT_TRUE(host.ToolButton(QStringLiteral("btnNewStyle"))->isVisible());

    QTreeWidget *rows = sheet->styleList()->listView();
    // The edit acts on the current row, so exactly one "H1" row must exist for the rest of the
    // test to be about the right entry.
    const auto found = rows->findItems(QStringLiteral("H1"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    rows->setCurrentItem(found.first());

    int shown = 0;
    {
        // The handler plays the user and must be in place before the edit action opens the dialog.
        // The inner block ends its life right after that one action.
        ScopedModalHandler editor([&](QDialog &dialog) {
            ++shown;
            EXPECT_EQ(&dialog, &host.Editor());
            auto *size = dialog.findChild<QComboBox *>(QStringLiteral("cboSize"));
            EXPECT_NE(size, nullptr);
            // An ASSERT would return without a value, which a lambda returning a result doesn't
            // allow, so the null case is reported above and then stepped around here.
            if (size)
                size->setEditText(QStringLiteral("20pt"));
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return dialog.result();
        });
        host.ToolButton(QStringLiteral("btnEditStyle"))->trigger();
    }
    // Without this count, a dialog that didn't open would pass unnoticed, because the expectations
    // in the handler would not run at all.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(sheet->Saved());

    host.ToolButton(QStringLiteral("btnSave"))->trigger();
    EXPECT_TRUE(sheet->Saved());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();

    // A separate style file object reads the path again, so these checks concern the bytes on disk
    // and not what the window holds in memory.
    clsStyleFile saved;
    ASSERT_FALSE(saved.LoadFile(path).failed());
    ASSERT_EQ(saved.m_Styles.Count(), 2);
    // Item counts from 1: BODY is 1 and H1 is 2. BODY and its comment show that entries which
    // weren't edited come through the save.
    EXPECT_EQ(saved.m_Styles.Item(1)->StyleName(), QStringLiteral("BODY"));
    EXPECT_EQ(saved.m_Styles.Item(1)->Comment(), QStringLiteral("/* page text */"));
    EXPECT_EQ(saved.m_Styles.Item(2)->StyleName(), QStringLiteral("H1"));
    EXPECT_TRUE(saved.m_Styles.Item(2)->StyleText().contains(QStringLiteral("font-size: 20pt;")));
    EXPECT_TRUE(saved.m_Styles.Item(2)->StyleText().contains(QStringLiteral("color: navy;")));

    // The host's Undo and Redo take the edit back and forth; the tab and Save follow the saved state.
    QAction *undo = host.ToolButton(QStringLiteral("btnUndo"));
    QAction *redo = host.ToolButton(QStringLiteral("btnRedo"));
    QAction *save = host.ToolButton(QStringLiteral("btnSave"));
    EXPECT_TRUE(undo->isVisible() && undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    const QString editedText = sheet->textBox()->text();
    undo->trigger();
    // Undoing past the save makes the document differ from the file, so it counts as unsaved. The
    // redo below restores the saved text and clears the mark again, without a second save.
    EXPECT_FALSE(sheet->Saved());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(host.tabFiles()->tabText(0), QStringLiteral("road.css*"));
    EXPECT_FALSE(sheet->textBox()->text().contains(QStringLiteral("20pt")));
    redo->trigger();
    EXPECT_TRUE(sheet->Saved());
    EXPECT_EQ(host.tabFiles()->tabText(0), QStringLiteral("road.css"));
    EXPECT_EQ(sheet->textBox()->text(), editedText);

    // Closing the host closes the saved document without a question and stores the settings.
    EXPECT_TRUE(host.close());
    EXPECT_TRUE(prompts.messages.empty());
    // Only writes to the "Settings" section are counted, so writes to other sections don't affect
    // the number.
    const auto settingsWrites = std::count_if(
        store.writes().begin(), store.writes().end(),
        [](const auto &write) { return write.section == QStringLiteral("Settings"); });
    EXPECT_EQ(settingsWrites, 5); // the five settings
}

// The host's buttons stand for the real windows' actions: the style sheet window's Edit and Remove
// follow its entries, the view buttons its view; the HTML window brings its own buttons.
TEST(Road, TheToolbarFollowsTheRealWindows)
{
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    frmHost host(store, factory);
    host.show();
    auto button = [&](const char *key) { return host.ToolButton(QLatin1String(key)); };

    // The second argument picks the kind of document: 1 gives the style sheet window, and 2, used
    // further down, gives the window that has the insert and select buttons.
    host.NewFile(QString(), 1);
    auto *sheet = dynamic_cast<frmFile *>(host.ActiveDocument());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(button("btnEditStyle")->isVisible());
    EXPECT_FALSE(button("btnEditStyle")->isEnabled()); // no entries yet
    EXPECT_FALSE(button("btnRemoveStyle")->isEnabled());
    EXPECT_TRUE(button("btnNewStyle")->isEnabled());
    EXPECT_FALSE(button("btnInsertStyle")->isVisible());

    button("btnViewList")->trigger();
    EXPECT_EQ(sheet->ViewMode(), 2);
    EXPECT_TRUE(button("btnViewList")->isChecked());
    // The mode is set on the document this time, not through a button, so the checked state has to
    // travel from the window to the toolbar. It also has to leave the List button.
    sheet->SetViewMode(3);
    EXPECT_TRUE(button("btnViewReport")->isChecked());
    EXPECT_FALSE(button("btnViewList")->isChecked());

    host.NewFile(QString(), 2);
    EXPECT_TRUE(button("btnInsertStyle")->isVisible());
    EXPECT_TRUE(button("btnSelectStyle")->isVisible());
    EXPECT_FALSE(button("btnNewStyle")->isVisible());
    EXPECT_FALSE(button("btnViewList")->isVisible());
    EXPECT_TRUE(button("btnSave")->isVisible());
    EXPECT_TRUE(button("btnProperties")->isVisible());

    // Going back to the first window must restore its button set, which shows that the toolbar is
    // worked out on activation and not just when a document is created.
    host.BringToFront(sheet);
    EXPECT_TRUE(button("btnNewStyle")->isVisible());
    EXPECT_FALSE(button("btnInsertStyle")->isVisible());
    EXPECT_TRUE(host.close());
}

} // namespace
