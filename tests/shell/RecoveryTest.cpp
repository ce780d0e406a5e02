// The start offers back the copies a Corvanel that stopped left behind: copies that hold nothing new
// go without a question, the others are listed with the state of their file, recovered as unsaved
// documents beside what is open (the files on disk untouched) or discarded; a damaged copy is named
// and kept. A closed document and a normal exit take their copies along, and the exit notes the
// documents open for the option that reopens them.

#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "document/HtmlDocument.h"
#include "document/StyleSheetDocument.h"
#include "platform/ModalRunner.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/SessionRecovery.h"
#include "shell/frmHost.h"
#include "shell/frmOptions.h"
#include "shell/frmRecover.h"
#include "ui/frmFile.h"
#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::readBytes;
using corvanel::test::writeBytes;

namespace {

// This file has CRLF line breaks and the page below has bare line feeds, so a rewrite that changed
// nothing but line breaks would still show when the bytes are compared.
const QByteArray SheetBytes = "<STYLE>\r\n<!--\r\nH1 { color: red }\r\n-->\r\n</STYLE>\r\n";
const QByteArray PageBytes = "<html>\n<body>hi</body>\n</html>\n";

// Each test gets a temporary folder with a style sheet and a page, and can start the host and its
// recovery more than once over the same settings store to play one run of the program after
// another.
struct RecoveryAtStart : ::testing::Test {
    RecoveryAtStart()
    {
        EXPECT_TRUE(writeBytes(sheet, SheetBytes));
        EXPECT_TRUE(writeBytes(page, PageBytes));
    }
    // The recovery is built on the host, so it has to go first. Tests that start again in the
    // middle keep the same order.
    ~RecoveryAtStart() override
    {
        recovery.reset();
        host.reset();
    }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The fixture only names this folder and does not make it. leave() makes it when a copy is
    // needed, and one test puts a plain file in its place.
    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    // A copy left by a Corvanel that stopped: its session has no lock any more.
    QString leave(const RecoveryCopy &copy, const char *name)
    {
        // All copies of a test share this one session folder, so each needs a name of its own.
        // mkpath also succeeds when the folder is there already.
        const QString session = QDir(folder()).filePath(QStringLiteral("4242-0badf00d"));
        QDir().mkpath(session);
        const QString file = QDir(session).filePath(QString::fromUtf8(name));
        EXPECT_TRUE(writeBytes(file, EncodeRecoveryCopy(copy)));
        return file;
    }
    // The stamp is taken from the file as it stands now, so a copy left as it is counts as made
    // from the present file. A test that wants the file to look changed alters the stamp
    // afterwards.
    RecoveryCopy copyOf(RecoveryKind kind, const QString &file, const QString &text)
    {
        RecoveryCopy copy;
        copy.kind = kind;
        copy.fileName = file;
        copy.caption = QFileInfo(file).fileName();
        copy.text = text;
        copy.time = QDateTime::currentDateTimeUtc();
        copy.diskStamp = StatFile(file);
        copy.diskStamp.hash = HashBytes(readBytes(file));
        copy.diskStamp.takenNs = copy.diskStamp.modifiedNs;
        return copy;
    }
    // Gives the text a document holds right after opening the file, which need not equal the bytes
    // on disk. A copy with exactly this text holds nothing new, so tests edit it to make a copy
    // worth offering.
    QString opened(RecoveryKind kind, const QString &file)
    {
        bool ok = false;
        const QString text = TextAsOpened(kind, file, 1, &ok);
        EXPECT_TRUE(ok);
        return text;
    }
    // Neither offers copies nor reopens documents; tests call OfferCopies() or ReopenLastSession()
    // themselves. Before a second start, reset the recovery and then the host: assigning a new
    // host deletes the old one, on which the old recovery was built.
    void start()
    {
        host = std::make_unique<frmHost>(store, factory);
        recovery = std::make_unique<SessionRecovery>(*host, store, folder());
        recovery->Start();
    }
    static Document *documentOf(DocumentWindow *window) { return SessionRecovery::DocumentOf(window); }
    // Style sheets and pages keep their text in different window classes. A window that is not an
    // frmFile is taken to be an frmFileEditor, so pass only these two.
    static QString textOf(DocumentWindow *window)
    {
        if (auto *s = dynamic_cast<frmFile *>(window))
            return s->document().text();
        return dynamic_cast<frmFileEditor *>(window)->Page().text();
    }
    // The answer is planned first because close() asks while it runs. Deferred deletes wait for an
    // event loop that is not running here, so they are sent by hand, and waitForWrites() then lets
    // the copy folder be checked without a race. A failed ASSERT leaves only this helper, not the
    // test.
    void closeAnsweringNo(DocumentWindow *window)
    {
        prompts.planAnswer(PromptAnswer::No);
        ASSERT_TRUE(host->SubWindowOf(window)->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        recovery->Store().waitForWrites();
    }
    // Looks only in the folder of the running session, so copies placed by leave() are not
    // counted, and the filter passes over other files kept there.
    QStringList ownCopies() const
    {
        return QDir(recovery->Store().sessionFolder())
            .entryList({ QStringLiteral("*.recovery") }, QDir::Files);
    }

    test::InstalledFakePrompts prompts;
    QTemporaryDir dir;
    // path() reads dir, so dir must be declared before these two members.
    QString sheet = path("site.css");
    QString page = path("page.html");
    // Outlives each host and recovery, so what one run writes is there for the next start to read.
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    std::unique_ptr<frmHost> host;
    std::unique_ptr<SessionRecovery> recovery;
};

// Six copies are left. The first equals its file as opened and is removed at once, so five are
// offered: one new document, three with a file name and one damaged.
TEST_F(RecoveryAtStart, TheOfferStatesEachCopyAndRemovesOnlyWhatHoldsNothingNew)
{
    const QString same = leave(
        copyOf(RecoveryKind::StyleSheet, sheet, opened(RecoveryKind::StyleSheet, sheet)), "1.recovery");
    const QString edited =
        opened(RecoveryKind::Html, page).replace(QStringLiteral("hi"), QStringLiteral("hello"));
    const QString unchanged = leave(copyOf(RecoveryKind::Html, page, edited), "2.recovery");
    RecoveryCopy stale = copyOf(RecoveryKind::Html, page, edited + QStringLiteral("more\r\n"));
    stale.diskStamp.size += 1; // the file was another when the copy's document read it
    const QString changed = leave(stale, "3.recovery");
    const QString missing = leave(copyOf(RecoveryKind::Html, path("gone.html"), QStringLiteral("<p>")),
                                  "4.recovery");
    // This copy has no file name, as for a document never saved, so its caption is shown where a
    // name would be.
    RecoveryCopy fresh;
    fresh.caption = QStringLiteral("New file 2 (CSS)");
    fresh.text = QStringLiteral("P { }");
    // The other copies are stamped within moments of each other; only a clear lead makes the first
    // place certain.
    fresh.time = QDateTime::currentDateTimeUtc().addSecs(60); // the newest
    const QString never = leave(fresh, "5.recovery");
    const QString damaged = path("recovery/4242-0badf00d/6.recovery");
    // Two bytes missing at the end leave almost the whole text readable, yet the copy must be
    // reported as cut short and not offered as complete.
    ASSERT_TRUE(writeBytes(damaged, EncodeRecoveryCopy(fresh).chopped(2)));

    // Hides the fixture's settings store of the same name. No host runs in this test, so the offer
    // is checked without windows.
    RecoveryStore store(folder());
    ASSERT_TRUE(store.open());
    // The function tells the offer which files are open now. Only the page counts as open, which
    // sets openNow for its copy.
    RecoveryOffer offer(store, 1, [&](const QString &file) { return file == page; });
    EXPECT_EQ(offer.RemovedAsUnchanged(), 1);
    EXPECT_FALSE(QFileInfo::exists(same));
    ASSERT_EQ(offer.Copies().size(), 5u);
    using Disk = RecoveryOffer::DiskState;
    const auto &c = offer.Copies();
    EXPECT_EQ(c[0].path, never); // the newest first
    EXPECT_EQ(c[0].disk, Disk::NewDocument);
    EXPECT_EQ(c[0].fileNameShown(), QStringLiteral("New file 2 (CSS)"));
    EXPECT_EQ(c.back().path, damaged); // what cannot be read, last
    EXPECT_FALSE(c.back().recoverable());
    EXPECT_EQ(c.back().stateShown(), QStringLiteral("Damaged"));
    EXPECT_TRUE(c.back().read.reason.contains(QStringLiteral("cut short")))
        << c.back().read.reason.toStdString();
    // The three copies in the middle have nearly the same time, so their order is not relied on
    // and each is found by its path.
    for (const auto &offered : c) {
        if (offered.path == unchanged) {
            EXPECT_EQ(offered.disk, Disk::Unchanged);
            EXPECT_TRUE(offered.openNow);
            EXPECT_EQ(offered.folderShown(), QDir::toNativeSeparators(dir.path()));
        } else if (offered.path == changed) {
            EXPECT_EQ(offered.disk, Disk::Changed);
        } else if (offered.path == missing) {
            EXPECT_EQ(offered.disk, Disk::Missing);
        }
    }
    size_t at = 0;
    while (c[at].path != unchanged)
        ++at;
    // Only the second of the page's three lines differs, "hi" against "hello", so the result is
    // one heading with both line numbers, the old line and the new one, without the equal lines
    // around them.
    EXPECT_EQ(offer.Differences(at),
              (QStringList { QStringLiteral("@@ file line 2, copy line 2 @@"),
                             QStringLiteral("- <body>hi</body>"), QStringLiteral("+ <body>hello</body>") }));

    // Discarding deletes; a recovery that fails keeps the copy and says why.
    const QStringList failures = offer.Recover({ 0 }, [](const RecoveryCopy &, QString *error) {
        *error = QStringLiteral("no room");
        return false;
    });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("no room")));
    EXPECT_TRUE(QFileInfo::exists(never));
    // Position 0 is the new document, still listed after its failed recovery, and the last is the
    // damaged copy. Both go in one call, as positions could shift after a removal; five less two
    // leaves three.
    EXPECT_TRUE(offer.Discard({ 0, c.size() - 1 }).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(never));
    EXPECT_FALSE(QFileInfo::exists(damaged));
    EXPECT_EQ(offer.Copies().size(), 3u);
    // Nothing else went without the user's word.
    EXPECT_TRUE(QFileInfo::exists(unchanged) && QFileInfo::exists(changed) && QFileInfo::exists(missing));
}

// One of the copies belongs to a sheet that is already open. Its recovery must give a second
// window for the same file and leave the first window as it was.
TEST_F(RecoveryAtStart, RecoverOpensUnsavedDocumentsBesideTheOpenOnesAndKeepsTheDamagedCopy)
{
    start();
    host->OpenFiles({ sheet });
    ASSERT_EQ(host->Documents().OpenDocuments().size(), 1u);
    DocumentWindow *openSheet = host->Documents().OpenDocuments()[0];

    const QString sheetText = opened(RecoveryKind::StyleSheet, sheet)
        + QStringLiteral("typed before the crash");
    leave(copyOf(RecoveryKind::StyleSheet, sheet, sheetText), "1.recovery");
    const QString pageText =
        opened(RecoveryKind::Html, page).replace(QStringLiteral("hi"), QStringLiteral("hello"));
    leave(copyOf(RecoveryKind::Html, page, pageText), "2.recovery");
    RecoveryCopy gone = copyOf(RecoveryKind::Html, path("gone.html"), QStringLiteral("<p>kept</p>\r\n"));
    // Encoding and line breaks are set by hand so that the checks below can tell whether they come
    // back from the copy. The file is missing, so they could not come from disk. The text keeps
    // its CRLF even though the document is to write bare line feeds.
    gone.encoding = TextEncoding::Windows1252;
    gone.lineBreaks = QStringLiteral("lf");
    leave(gone, "3.recovery");
    const QString damaged = path("recovery/4242-0badf00d/4.recovery");
    // This copy breaks off inside its header, at a field name without a value.
    ASSERT_TRUE(writeBytes(damaged, QByteArrayLiteral("Corvanel recovery copy\nformat: 1\nkind")));

    // Shows that the handler ran at all; without it, a dialog that never opened would skip every
    // check inside unnoticed.
    bool shown = false;
    {
        // Plays the user: it is handed the dialog, clicks its buttons and returns its result. It
        // is in force only until the end of this block.
        const ScopedModalHandler handler([&](QDialog &shownDialog) {
            shown = true;
            auto &dialog = dynamic_cast<frmRecover &>(shownDialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recover unsaved work"));
            EXPECT_EQ(dialog.lvwCopies->topLevelItemCount(), 4);
            EXPECT_EQ(dialog.Checked().size(), 3u); // the damaged copy waits for the user's word
            EXPECT_TRUE(dialog.lblProblems->text().contains(QDir::toNativeSeparators(damaged)));
            // The list type is spelled out because the controls are of different classes and the
            // compiler could not work out a common one.
            for (QWidget *control : std::initializer_list<QWidget *> {
                     dialog.lvwCopies, dialog.txtDifferences, dialog.cmdDifferences, dialog.cmdRecover,
                     dialog.cmdDiscard, dialog.cmdLater })
                EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
            // The test picks no row first, so the dialog must open with a current row that has
            // something to compare.
            dialog.cmdDifferences->click();
            EXPECT_FALSE(dialog.txtDifferences->toPlainText().isEmpty());
            // Takes the three checked copies. One is left after that, so the dialog stays usable
            // for it.
            dialog.cmdRecover->click();
            // The damaged copy is left; Later keeps it.
            EXPECT_EQ(dialog.lvwCopies->topLevelItemCount(), 1);
            dialog.cmdLater->click();
            return dialog.result();
        });
        recovery->OfferCopies();
    }
    ASSERT_TRUE(shown);

    const auto &open = host->Documents().OpenDocuments();
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0], openSheet);
    EXPECT_TRUE(openSheet->Saved()); // the open document is not touched
    EXPECT_EQ(textOf(openSheet), opened(RecoveryKind::StyleSheet, sheet));
    std::map<QString, DocumentWindow *> byFile;
    // Starts at 1 because the sheet opened at the beginning has the same file name as its
    // recovered copy and would compete for the same key.
    for (size_t i = 1; i < open.size(); ++i)
        byFile[open[i]->FileName()] = open[i];
    ASSERT_EQ(byFile.size(), 3u);
    EXPECT_EQ(textOf(byFile[sheet]), sheetText);
    EXPECT_EQ(textOf(byFile[page]), pageText);
    EXPECT_EQ(textOf(byFile[path("gone.html")]), QStringLiteral("<p>kept</p>\r\n"));
    // The editor control must show the recovered text too, not only the document behind it.
    EXPECT_EQ(dynamic_cast<frmFileEditor *>(byFile[page])->rchEditor->text(), pageText);
    EXPECT_EQ(byFile[path("gone.html")]->Caption(), QStringLiteral("gone.html"));
    EXPECT_EQ(documentOf(byFile[path("gone.html")])->encoding(), TextEncoding::Windows1252);
    EXPECT_TRUE(dynamic_cast<frmFileEditor *>(byFile[path("gone.html")])->Page().writesLfOnly());
    for (const auto &[file, window] : byFile)
        EXPECT_FALSE(window->Saved()) << file.toStdString();

    // The files on disk are as they were; the recovered copies went, now kept as this session's own.
    EXPECT_EQ(readBytes(sheet), SheetBytes);
    EXPECT_EQ(readBytes(page), PageBytes);
    EXPECT_FALSE(QFileInfo::exists(path("gone.html")));
    EXPECT_EQ(QDir(path("recovery/4242-0badf00d")).entryList(QDir::Files),
              QStringList { QStringLiteral("4.recovery") });
    // Nothing waits for writes here, so the new copies must be on disk by the time the offer
    // returns, when the old ones are already gone.
    EXPECT_EQ(ownCopies().size(), 3);

    // Undo brings back the file as it is on disk.
    documentOf(byFile[page])->undoStack().undo();
    // A single undo() takes back the whole recovered change, however much was typed before the
    // stop.
    EXPECT_EQ(textOf(byFile[page]), opened(RecoveryKind::Html, page));
}

// Goes through three runs on one settings store: edit and exit, a start with the option off, and a
// start with it on.
TEST_F(RecoveryAtStart, ClosingWithNoAndANormalExitTakeTheCopiesAlongAndTheSessionReopens)
{
    start();
    host->OpenFiles({ sheet, page });
    auto *pageWindow = dynamic_cast<frmFileEditor *>(host->Documents().OpenDocuments()[1]);
    ASSERT_TRUE(pageWindow);
    pageWindow->Page().typed({ 0, QString(), QStringLiteral("<!-- x -->") });
    // writeNow() does not wait for the usual delay, and waitForWrites() returns once the copy is
    // on disk. Without the two, the count below would depend on timing.
    recovery->Copies().writeNow(&pageWindow->Page());
    recovery->Store().waitForWrites();
    ASSERT_EQ(ownCopies().size(), 1);
    closeAnsweringNo(pageWindow);
    EXPECT_TRUE(ownCopies().isEmpty());
    EXPECT_EQ(readBytes(page), PageBytes);

    // The closed page is opened again and now stands after the sheet, so the session is noted with
    // the sheet as 1 and the page as 2.
    host->OpenFiles({ page });
    auto *sheetWindow = dynamic_cast<frmFile *>(host->Documents().OpenDocuments()[0]);
    sheetWindow->document().typeText({ 0, QString(), QStringLiteral("/* x */") });
    recovery->Copies().writeNow(&sheetWindow->document());
    recovery->Store().waitForWrites();
    ASSERT_EQ(ownCopies().size(), 1);
    // Kept now because the recovery that knows the path is gone when the folder is checked.
    const QString session = recovery->Store().sessionFolder();
    // The place and the front window are set so that the reopening can be checked against them.
    // The page was opened last and would otherwise be the active one.
    host->SubWindowOf(sheetWindow)->setGeometry(10, 20, 300, 200);
    host->BringToFront(sheetWindow);

    // One planned answer is enough, as only the sheet has unsaved changes.
    prompts.planAnswer(PromptAnswer::No);
    EXPECT_TRUE(host->close());
    EXPECT_TRUE(ownCopies().isEmpty());
    recovery.reset();
    host.reset();
    EXPECT_FALSE(QFileInfo::exists(session)); // nothing of the session is left
    EXPECT_EQ(readBytes(sheet), SheetBytes);
    const QString app = QStringLiteral("Corvanel");
    const QString section = QStringLiteral("Last session");
    EXPECT_EQ(store.read(app, section, QStringLiteral("Count"), {}), QStringLiteral("2"));
    EXPECT_EQ(store.read(app, section, QStringLiteral("File1"), {}), sheet);
    // Entries count from 1. The second is the page, whose kind is stored as 2, and the Active
    // entry names the sheet that was brought to the front.
    EXPECT_EQ(store.read(app, section, QStringLiteral("Kind2"), {}), QStringLiteral("2"));
    EXPECT_EQ(store.read(app, section, QStringLiteral("Active"), {}), QStringLiteral("1"));

    // Off by default: the start opens nothing.
    start();
    recovery->ReopenLastSession();
    EXPECT_FALSE(host->AnyFormsLoaded());
    // The host goes without close() this time, and the session noted earlier is still there for
    // the next start to reopen.
    recovery.reset();
    host.reset();

    // Written straight into the store while no host exists, so the next start reads it with its
    // settings. "-1" means on.
    store.write(app, QStringLiteral("Settings"), QStringLiteral("Reopen last session"), QStringLiteral("-1"));
    start();
    // Gives the document area room for the stored window of 300 by 200 at 10, 20.
    host->resize(1000, 800);
    recovery->ReopenLastSession();
    const auto &open = host->Documents().OpenDocuments();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->FileName(), sheet);
    EXPECT_EQ(open[0]->Kind(), DocumentKind::StyleSheet);
    EXPECT_EQ(open[1]->FileName(), page);
    EXPECT_EQ(open[1]->Kind(), DocumentKind::Html);
    EXPECT_EQ(host->SubWindowOf(open[0])->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(host->ActiveDocument(), open[0]);
    // Reopened documents are read from disk, so they count as saved; the text refused at the exit
    // does not return.
    for (DocumentWindow *window : open)
        EXPECT_TRUE(window->Saved());
}

TEST_F(RecoveryAtStart, TheOptionIsOffByDefaultAndKeptWhenTurnedOn)
{
    start();
    {
        frmOptions dialog(host->Settings());
        auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("chkReopenSession"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QStringLiteral("Reopen the documents of the last session at start"));
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    }
    EXPECT_EQ(host->Settings().Item(SettingKeys::ReopenLastSession), QStringLiteral("-1"));
    recovery.reset();
    // OK changes the settings in memory. The store is read only after the host has closed and
    // gone, by when the choice must have been written.
    host->close();
    host.reset();
    EXPECT_EQ(store.read(QStringLiteral("Corvanel"), QStringLiteral("Settings"),
                         QStringLiteral("Reopen last session"), {}),
              QStringLiteral("-1"));
    start();
    frmOptions again(host->Settings());
    EXPECT_TRUE(again.findChild<QCheckBox *>(QStringLiteral("chkReopenSession"))->isChecked());
}

} // namespace

namespace {

TEST_F(RecoveryAtStart, ACopyThatCannotBeWrittenIsToldOnceInTheStatusBar)
{
    // A file stands where the recovery folder should be made.
    ASSERT_TRUE(writeBytes(folder(), "in the way"));
    start();
    QStatusBar *bar = host->statusBar();
    EXPECT_TRUE(bar->currentMessage().contains(QDir::toNativeSeparators(folder())))
        << bar->currentMessage().toStdString();
    // Cleared so that a repeated message would be noticed after the failing writes below.
    bar->clearMessage();

    // Short delays, so that the first write and its retries fall within the wait of 400 ms.
    recovery->Copies().setDelays(20, 100, 50);
    host->OpenFiles({ page });
    auto *window = dynamic_cast<frmFileEditor *>(host->Documents().OpenDocuments()[0]);
    window->Page().typed({ 0, QString(), QStringLiteral("x") });
    QTest::qWait(400); // written and tried again, failing each time
    EXPECT_TRUE(bar->currentMessage().isEmpty()); // told once: at the start

    // With the file out of the way the folder can be made, and a later retry must succeed without
    // further typing.
    ASSERT_TRUE(QFile::remove(folder()));
    QElapsedTimer timer;
    timer.start();
    // qWait() runs the event loop, which the retries need. The loop ends as soon as a copy
    // appears, and after ten seconds at the latest, when the count below fails.
    while (ownCopies().isEmpty() && timer.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_EQ(ownCopies().size(), 1);
    EXPECT_FALSE(bar->isVisible()); // working again: the message is gone
    // The copy of this edit may still be due when the window closes. Neither it nor the one
    // already on disk may remain.
    window->Page().typed({ 0, QString(), QStringLiteral("y") });
    closeAnsweringNo(window);
    EXPECT_TRUE(ownCopies().isEmpty());
}

} // namespace
