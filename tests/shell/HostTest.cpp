#include "FakeDocument.h"
#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "platform/ModalRunner.h"
#include "shell/frmAbout.h"
#include "shell/frmHost.h"
#include "shell/frmOptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::FakeDocument;

namespace {

struct HostFixture : ::testing::Test {
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    test::FakeFactory factory;
    std::unique_ptr<frmHost> host = std::make_unique<frmHost>(store, factory);

    QAction *button(const char *key) const
    {
        QAction *action = host->ToolButton(QLatin1String(key));
        EXPECT_NE(action, nullptr) << key;
        return action;
    }
    // "v" visible and enabled, "d" visible and disabled, "-" hidden.
    QString state(const char *key) const
    {
        QAction *action = button(key);
        if (!action->isVisible())
            return QStringLiteral("-");
        return action->isEnabled() ? QStringLiteral("v") : QStringLiteral("d");
    }
    QString toolbar() const
    {
        QStringList out;
        for (const char *key :
             { "btnNew", "btnOpen", "btnSave", "btnUndo", "btnRedo", "btnProperties", "btnInsertStyle",
               "btnSelectStyle", "btnNewStyle", "btnEditStyle", "btnRemoveStyle", "spacer", "btnViewList",
               "btnViewReport", "btnAutoStyle", "btnHelp" })
            out << state(key);
        return out.join(QString());
    }
    FakeDocument *open(const char *path)
    {
        prompts.planOpen(QLatin1String(path));
        host->OpenFile();
        return factory.last();
    }
    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < host->tabFiles()->count(); ++i)
            out << host->tabFiles()->tabText(i) + QLatin1Char('=') + host->tabFiles()->tabData(i).toString();
        return out;
    }
    QStringList menuBarTitles() const
    {
        QStringList out;
        for (QAction *action : host->menuBar()->actions())
            out << action->text();
        return out;
    }
};

TEST_F(HostFixture, ToolbarFollowsTheActiveDocumentsKind)
{
    //                    NOSURPISNERsLRAH
    EXPECT_EQ(toolbar(),
              QStringLiteral("vvdddd--ddddddvv")); // no document: style buttons disabled, HTML ones hidden
    EXPECT_TRUE(button("btnViewList")->isChecked());

    FakeDocument *sheet = open("/site/a.css");
    EXPECT_EQ(toolbar(), QStringLiteral("vvvvvv--vvvvvvvv"));

    FakeDocument *page = open("/site/index.html");
    ASSERT_EQ(host->ActiveDocument(), page);
    EXPECT_EQ(toolbar(), QStringLiteral("vvvvvvvv------vv"));

    host->BringToFront(sheet);
    EXPECT_EQ(host->ActiveDocument(), sheet);
    EXPECT_EQ(toolbar(), QStringLiteral("vvvvvv--vvvvvvvv"));
    EXPECT_EQ(host->tabFiles()->currentIndex(), 0);
}

TEST_F(HostFixture, NumbersDocumentsAndTabsWithTheSmallestFreeNumber)
{
    FakeDocument *a = open("/site/A.css");
    FakeDocument *b = open("/site/B.css");
    EXPECT_EQ(a->Tag(), QStringLiteral("1"));
    EXPECT_EQ(b->Tag(), QStringLiteral("2"));
    ASSERT_TRUE(host->SubWindowOf(a)->close());
    EXPECT_EQ(host->Documents().OpenDocuments().size(), 1u);
    FakeDocument *c = open("/site/C.css");
    EXPECT_EQ(c->Tag(), QStringLiteral("1"));
    EXPECT_EQ(tabs(), (QStringList { QStringLiteral("B.css=K 2"), QStringLiteral("C.css=K 1") }));
    EXPECT_EQ(host->NextFileIDCounter(), 3);

    // Clicking a tab brings its window to the front.
    host->tabFiles()->setCurrentIndex(0);
    EXPECT_EQ(host->ActiveDocument(), b);
    host->tabFiles()->setCurrentIndex(1);
    EXPECT_EQ(host->ActiveDocument(), c);
    EXPECT_EQ(host->DocumentArea()->currentSubWindow(), host->SubWindowOf(c));
}

TEST_F(HostFixture, NewDocumentsTakeTheCounterIntoTheirCaption)
{
    open("/site/a.css");
    host->NewFile(QString(), 1);
    EXPECT_EQ(factory.last()->Caption(), QStringLiteral("New file 2 (CSS)"));
    host->NewFile(QString(), 2);
    EXPECT_EQ(factory.last()->Caption(), QStringLiteral("New file 3 (HTML)"));
    EXPECT_EQ(tabs().last(), QStringLiteral("New file 3 (HTML)=K 3"));
}

TEST_F(HostFixture, OpenRoutesByTheExactStyleSheetExtension)
{
    EXPECT_EQ(open("/site/SITE.CSS")->Kind(), DocumentKind::Html);
    EXPECT_EQ(factory.last()->Caption(), QStringLiteral("SITE.CSS"));
    EXPECT_EQ(open("/site/site.css")->Kind(), DocumentKind::StyleSheet);
    ASSERT_EQ(prompts.openRequests.size(), 2u);
    EXPECT_EQ(prompts.openRequests[0].filter, host->DialogFilter());
    EXPECT_EQ(prompts.openRequests[0].filterIndex, 1);

    host->Settings().Add(SettingKeys::CssFileExtension, QStringLiteral(".CSS"));
    EXPECT_EQ(open("/site/SITE.CSS")->Kind(), DocumentKind::StyleSheet);
    EXPECT_TRUE(host->DialogFilter().startsWith(QStringLiteral("Cascading Style Sheets (*.CSS)|*.CSS|")));
}

TEST_F(HostFixture, CancellingOpenChangesNothing)
{
    prompts.planCancelledChooser(false);
    host->OpenFile();
    EXPECT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_TRUE(factory.made.empty());
    EXPECT_EQ(host->NextFileIDCounter(), 0);
    EXPECT_EQ(host->tabFiles()->count(), 0);
}

TEST_F(HostFixture, AnHtmlPageThatFailsAfterReadingLeavesNoWindowAndNoTab)
{
    open("/site/a.css");
    factory.nextHtmlError = IoError { 53, QStringLiteral("File not found") };
    QPointer<FakeDocument> page = open("/site/links.html");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("An error occured while trying to read the HTML file.\r\nFile not found"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Error # 53"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(tabs(), QStringList { QStringLiteral("a.css=K 1") });
    EXPECT_EQ(host->Documents().OpenDocuments().size(), 1u);
    EXPECT_EQ(host->NextFileIDCounter(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(HostFixture, RenameFileRetitlesTheFirstMatchingTab)
{
    open("/site/same.css");
    open("/other/same.css");
    host->RenameFile(QStringLiteral("SAME.CSS"), QStringLiteral("other.css"));
    EXPECT_EQ(tabs(), (QStringList { QStringLiteral("other.css=K 1"), QStringLiteral("same.css=K 2") }));
}

TEST_F(HostFixture, CommandsGoToTheActiveDocumentAndAreIgnoredWithout)
{
    for (const char *key :
         { "btnSave", "btnUndo", "btnProperties", "btnNewStyle", "btnEditStyle", "btnViewReport" })
        button(key)->trigger(); // no document: nothing happens
    host->SaveActiveDocument();
    EXPECT_TRUE(button("btnViewList")->isChecked());

    factory.nextWithheld = { DocumentCommand::EditStyle };
    FakeDocument *sheet = open("/site/a.css");
    button("btnProperties")->trigger();
    button("btnNewStyle")->trigger();
    button("btnEditStyle")->trigger(); // the fake does not offer it
    button("btnViewList")->trigger();
    button("btnUndo")->trigger();
    button("btnRedo")->trigger();
    button("btnSave")->trigger();
    EXPECT_EQ(sheet->commands,
              (QStringList { QStringLiteral("EditProperties"), QStringLiteral("NewStyle"),
                             QStringLiteral("ViewMode 2"), QStringLiteral("Undo"), QStringLiteral("Redo"),
                             QStringLiteral("Save") }));

    // A disabled action is not triggered through its button either.
    sheet->action(DocumentCommand::Save)->setEnabled(false);
    button("btnSave")->trigger();
    host->SaveActiveDocument();
    EXPECT_EQ(sheet->commands.count(QStringLiteral("Save")), 1);
}

TEST_F(HostFixture, ButtonsFollowTheActiveWindowsActions)
{
    FakeDocument *a = open("/site/a.css");
    // The window's view pair stands in the two view buttons.
    EXPECT_FALSE(button("btnViewList")->isChecked());
    EXPECT_TRUE(button("btnViewReport")->isChecked());

    // An action changed later changes its button.
    a->action(DocumentCommand::EditStyle)->setEnabled(false);
    EXPECT_EQ(state("btnEditStyle"), QStringLiteral("d"));
    a->action(DocumentCommand::EditStyle)->setEnabled(true);
    EXPECT_EQ(state("btnEditStyle"), QStringLiteral("v"));
    a->action(DocumentCommand::Undo)->setVisible(false);
    EXPECT_EQ(state("btnUndo"), QStringLiteral("-"));
    a->action(DocumentCommand::ViewList)->setChecked(true);
    EXPECT_TRUE(button("btnViewList")->isChecked());
    EXPECT_FALSE(button("btnViewReport")->isChecked());

    // A click on a checkable button goes to the window, whose action decides.
    button("btnViewReport")->trigger();
    EXPECT_EQ(a->commands.last(), QStringLiteral("ViewMode 3"));
    EXPECT_TRUE(a->action(DocumentCommand::ViewDetails)->isChecked());
    EXPECT_TRUE(button("btnViewReport")->isChecked());
    EXPECT_FALSE(button("btnViewList")->isChecked());

    // Switching windows switches the buttons; the window left behind no longer reaches them.
    FakeDocument *b = open("/site/b.css");
    b->action(DocumentCommand::Redo)->setEnabled(false);
    EXPECT_EQ(state("btnUndo"), QStringLiteral("v"));
    EXPECT_EQ(state("btnRedo"), QStringLiteral("d"));
    a->action(DocumentCommand::Save)->setEnabled(false);
    EXPECT_EQ(state("btnSave"), QStringLiteral("v"));
    button("btnSave")->trigger();
    EXPECT_EQ(b->commands, QStringList { QStringLiteral("Save") });

    host->BringToFront(a);
    EXPECT_EQ(state("btnSave"), QStringLiteral("d"));
    EXPECT_EQ(state("btnUndo"), QStringLiteral("-"));
    EXPECT_EQ(state("btnRedo"), QStringLiteral("v"));

    // Closing the active window hands the buttons to the one left; closing that one too leaves
    // the toolbar as without documents.
    ASSERT_TRUE(host->SubWindowOf(a)->close());
    EXPECT_EQ(host->ActiveDocument(), b);
    EXPECT_EQ(state("btnSave"), QStringLiteral("v"));
    EXPECT_EQ(state("btnRedo"), QStringLiteral("d"));
    ASSERT_TRUE(host->SubWindowOf(b)->close());
    EXPECT_EQ(toolbar(), QStringLiteral("vvdddd--ddddddvv"));
}

TEST_F(HostFixture, AWindowThatDoesNotOfferACommandHasNoButtonForIt)
{
    factory.nextWithheld = { DocumentCommand::Properties, DocumentCommand::Redo,
                             DocumentCommand::SelectStyle };
    FakeDocument *page = open("/site/index.html");
    //                    NOSURPISNERsLRAH
    EXPECT_EQ(toolbar(), QStringLiteral("vvvv--v-------vv"));
    button("btnProperties")->trigger();
    button("btnSelectStyle")->trigger();
    EXPECT_TRUE(page->commands.isEmpty());

    FakeDocument *sheet = open("/site/a.css");
    EXPECT_EQ(toolbar(), QStringLiteral("vvvvvv--vvvvvvvv"));
    host->BringToFront(page);
    EXPECT_EQ(state("btnProperties"), QStringLiteral("-"));
    (void)sheet;
}

TEST_F(HostFixture, UndoAndRedoStandBesideSave)
{
    QStringList keys;
    for (QAction *action : host->Toolbar1()->actions())
        keys << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(keys.mid(0, 6),
              (QStringList { QStringLiteral("btnNew"), QStringLiteral("btnOpen"), QStringLiteral("btnSave"),
                             QStringLiteral("btnUndo"), QStringLiteral("btnRedo"), QStringLiteral("|") }));
    EXPECT_EQ(button("btnUndo")->toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(button("btnRedo")->toolTip(), QStringLiteral("Redo"));
    EXPECT_FALSE(button("btnUndo")->icon().isNull());
    EXPECT_FALSE(button("btnRedo")->icon().isNull());
    EXPECT_EQ(host->CommandButton(DocumentCommand::Undo), button("btnUndo"));
    EXPECT_EQ(host->CommandButton(DocumentCommand::ViewDetails), button("btnViewReport"));
}

TEST_F(HostFixture, TheTabAndTheWindowMenuShowUnsavedChanges)
{
    FakeDocument *a = open("/site/a.css");
    FakeDocument *b = open("/site/b.html");
    auto windowList = [&] {
        emit b->WindowMenu()->aboutToShow();
        QStringList items;
        for (QAction *action : b->WindowMenu()->actions())
            if (!action->isSeparator() && action->text().startsWith(QLatin1Char('&')))
                items << action->text();
        return items;
    };

    a->setWindowModified(true);
    EXPECT_EQ(tabs(), (QStringList { QStringLiteral("a.css*=K 1"), QStringLiteral("b.html=K 2") }));
    EXPECT_EQ(windowList(), (QStringList { QStringLiteral("&1 a.css*"), QStringLiteral("&2 b.html") }));
    EXPECT_EQ(a->Caption(), QStringLiteral("a.css"));

    // The captions kept for renaming and the keys for clicking carry no sign.
    host->RenameFile(QStringLiteral("A.CSS"), QStringLiteral("c.css"));
    EXPECT_EQ(tabs().first(), QStringLiteral("c.css*=K 1"));
    host->tabFiles()->setCurrentIndex(0);
    EXPECT_EQ(host->ActiveDocument(), a);

    // The open Window menu follows as well.
    windowList();
    b->setWindowModified(true);
    a->setWindowModified(false);
    QStringList shown;
    for (QAction *action : b->WindowMenu()->actions())
        if (!action->isSeparator() && action->text().startsWith(QLatin1Char('&')))
            shown << action->text();
    EXPECT_EQ(shown, (QStringList { QStringLiteral("&1 a.css"), QStringLiteral("&2 b.html*") }));
    EXPECT_EQ(tabs(), (QStringList { QStringLiteral("c.css=K 1"), QStringLiteral("b.html*=K 2") }));
}

TEST_F(HostFixture, AutoStyleWizardIsNotThereYet)
{
    button("btnAutoStyle")->trigger();
    EXPECT_EQ(prompts.beeps, 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Feature not yet implemented."));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Sorry"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Information);
}

TEST_F(HostFixture, TheActiveDocumentsMenusReplaceTheHostsAndTheWindowMenuListsDocuments)
{
    EXPECT_EQ(menuBarTitles(),
              (QStringList { QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Help") }));
    FakeDocument *a = open("/site/a.css");
    FakeDocument *b = open("/site/b.html");
    EXPECT_EQ(menuBarTitles(), (QStringList { QStringLiteral("&File"), QStringLiteral("&Window") }));
    EXPECT_EQ(host->menuBar()->actions().first(), b->Menus().first()->menuAction());

    QMenu *windowMenu = b->WindowMenu();
    emit windowMenu->aboutToShow();
    QStringList items;
    for (QAction *action : windowMenu->actions())
        if (!action->isSeparator())
            items << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
    EXPECT_EQ(items,
              (QStringList { QStringLiteral("Cascade"), QStringLiteral("&1 a.css"),
                             QStringLiteral("&2 b.html *") }));
    windowMenu->actions().at(2)->trigger();
    EXPECT_EQ(host->ActiveDocument(), a);
    EXPECT_EQ(host->menuBar()->actions().first(), a->Menus().first()->menuAction());

    ASSERT_TRUE(host->CloseAllDocuments());
    EXPECT_EQ(menuBarTitles(),
              (QStringList { QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Help") }));
    EXPECT_EQ(toolbar(), QStringLiteral("vvdddd--ddddddvv"));
}

TEST_F(HostFixture, ViewMenuShowsAndHidesTheBars)
{
    QAction *selector = host->MenuItem(QStringLiteral("mnuViewSelector"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isChecked());
    selector->trigger();
    EXPECT_FALSE(host->FileBarVisible());
    selector->trigger();
    EXPECT_TRUE(host->FileBarVisible());

    host->SetToolbarVisible(false);
    EXPECT_FALSE(host->ToolbarVisible());
    EXPECT_FALSE(host->MenuItem(QStringLiteral("mnuViewToolbar"))->isChecked());
}

TEST_F(HostFixture, SettingsAreStoredOnceWhenTheHostCloses)
{
    host->Settings().Add(SettingKeys::WebFileExtension, QStringLiteral(".htm"));
    EXPECT_TRUE(store.writes().empty());
    EXPECT_TRUE(host->close());
    ASSERT_EQ(store.writes().size(), 5u);
    EXPECT_EQ(store.writes()[2].key, QStringLiteral("WEB file extension"));
    EXPECT_EQ(store.writes()[2].value, QStringLiteral(".htm"));
    host.reset();
    EXPECT_EQ(store.writes().size(), 5u);
}

// The choices held only once the user made them come back at the next start, and are not stored
// before.
TEST_F(HostFixture, TheUsersOwnChoicesComeBackFromTheStore)
{
    const QLatin1String keys[] = { SettingKeys::ReopenLastSession, SettingKeys::ShowPagePreview,
                                   SettingKeys::PreviewLoadsRemoteContent, SettingKeys::PreviewRunsScripts };
    for (const QLatin1String key : keys)
        EXPECT_EQ(host->Settings().Item(key), QString()) << key.data();
    EXPECT_TRUE(host->close());
    EXPECT_EQ(store.writes().size(), 5u);
    host.reset();

    for (const QLatin1String key : keys)
        store.preset(SettingKeys::Application, SettingKeys::Section, key, SettingKeys::True);
    host = std::make_unique<frmHost>(store, factory);
    for (const QLatin1String key : keys)
        EXPECT_EQ(host->Settings().Item(key), SettingKeys::True) << key.data();
}

TEST_F(HostFixture, SettingsNeverUsedAreNeverStored)
{
    host->NewFile(QString(), 1);
    EXPECT_FALSE(host->SettingsLoaded());
    EXPECT_TRUE(host->close());
    EXPECT_TRUE(store.writes().empty());
}

TEST_F(HostFixture, ADocumentThatRefusesToCloseKeepsTheHostOpen)
{
    host->Settings();
    FakeDocument *a = open("/site/a.css");
    FakeDocument *b = open("/site/b.css");
    b->saved = false;
    EXPECT_FALSE(host->close());
    EXPECT_EQ(b->commands.count(QStringLiteral("QueryClose")), 1);
    // All or none: the document that could close stays open with the one that refused.
    EXPECT_EQ(host->Documents().OpenDocuments(), (std::vector<DocumentWindow *> { a, b }));
    EXPECT_TRUE(store.writes().empty());

    // Exit is the same orderly close.
    b->allowClose = true;
    host->MenuItem(QStringLiteral("mnuFile_Exit"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(host->AnyFormsLoaded());
    EXPECT_EQ(store.writes().size(), 5u);
}

TEST_F(HostFixture, OptionsAndAboutAreShownModally)
{
    std::vector<QString> shown;
    ScopedModalHandler handler([&](QDialog &dialog) {
        shown.push_back(dialog.objectName() + QLatin1Char('|') + dialog.windowTitle());
        if (auto *options = qobject_cast<frmOptions *>(&dialog)) {
            options->ShowPage(2);
            dialog.findChild<QRadioButton *>(QStringLiteral("optFileFormat2"))->click();
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        }
        if (auto *about = qobject_cast<frmAbout *>(&dialog)) {
            EXPECT_EQ(about->VersionText(), QStringLiteral("Version 0.9.4"));
            EXPECT_EQ(about->DescriptionText(), QStringLiteral("Style sheet editor for Windows 95 / NT 4.0"));
        }
        return dialog.result();
    });
    host->MenuItem(QStringLiteral("mnuFile_Options"))->trigger();
    host->MenuItem(QStringLiteral("mnuAbout"))->trigger();
    EXPECT_EQ(shown,
              (std::vector<QString> { QStringLiteral("frmOptions|Options"),
                                      QStringLiteral("frmAbout|About Corvanel") }));
    EXPECT_EQ(host->Settings().Item(SettingKeys::CssFileFormatStyle), QStringLiteral("2"));
}

} // namespace
