// Corvanel on the desktop: the command line, a second start handing its files over, recent files,
// drops, closing everything or nothing, the host's keys and the file tabs.
#include "FakeDocument.h"
#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "shell/CommandLine.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/FileHandOver.h"
#include "shell/HelpWindow.h"
#include "shell/RecentFiles.h"
#include "shell/frmHost.h"
#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::FakeDocument;

namespace {

// Creates the parent folders first, so a name such as "css/site.css" would work too. A failed open
// is recorded as a test failure, but the path is still returned. The QFile goes out of scope on
// return, which closes it, so the bytes are on disk before the caller uses the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(dir.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A file that can't be opened reads as empty, just like a file of no bytes. Comparing the result
// with non-empty text therefore also fails when the file is gone.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parse only returns what should happen: an action, an exit code and the texts to print. That lets
// the test check the early exits without ending the process.
TEST(CommandLine, AnswersHelpAndVersionAndCollectsFiles)
{
    const QString program = QStringLiteral("corvanel");
    CommandLine version = CommandLine::Parse({ program, QStringLiteral("--version") });
    EXPECT_EQ(version.action, CommandLine::Action::Exit);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, QStringLiteral("corvanel 0.9.4\n"));

    for (const char *help : { "--help", "-h" }) {
        const CommandLine shown = CommandLine::Parse({ program, QLatin1String(help) });
        EXPECT_EQ(shown.action, CommandLine::Action::Exit) << help;
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_TRUE(shown.output.contains(QStringLiteral("FILE"))) << help;
    }

    // An unknown option ends with code 2 and fills only the error text. Output stays empty, so
    // nothing mixes with what --help or --version print.
    const CommandLine bad = CommandLine::Parse({ program, QStringLiteral("--no-such-option") });
    EXPECT_EQ(bad.action, CommandLine::Action::Exit);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.output.isEmpty());
    EXPECT_FALSE(bad.errors.isEmpty());

    // After "--" nothing is read as an option, so "-dash.css" counts as a file. Parse keeps paths
    // as they were typed: "a.css" is still relative here and is made absolute only when it is sent
    // to a running instance.
    const CommandLine files = CommandLine::Parse({ program, QStringLiteral("a.css"),
                                                   QStringLiteral("/x/b.html"), QStringLiteral("--"),
                                                   QStringLiteral("-dash.css") });
    EXPECT_EQ(files.action, CommandLine::Action::Run);
    EXPECT_EQ(
        files.files,
        (QStringList { QStringLiteral("a.css"), QStringLiteral("/x/b.html"), QStringLiteral("-dash.css") }));
}

// Decode returns an optional. A well-formed message gives a list, while a fault in any part
// refuses the whole message rather than just the bad path.
TEST(FileHandOver, TakesOnlyWellFormedMessagesOfAbsolutePaths)
{
    // A space and a letter outside ASCII must survive the round trip unchanged.
    const QStringList paths { QStringLiteral("/site/css/site.css"), QStringLiteral("/h\u00e9/page 1.html") };
    EXPECT_EQ(FileHandOver::Decode(FileHandOver::Encode(paths)), paths);
    // No files at all is still a valid message: the optional holds an empty list. That differs
    // from the empty message below, which has no header and is refused.
    EXPECT_EQ(FileHandOver::Decode(FileHandOver::Encode({})), QStringList());

    // The "not ended" case takes this valid message and cuts off its last byte, so the missing
    // terminator is the one thing wrong with it.
    const QByteArray good = FileHandOver::Encode({ QStringLiteral("/a.css") });
    // Messages contain NUL bytes, so the hand-written ones pass an explicit length; without it
    // QByteArray would stop at the first NUL. The size cases go just over the limits: a path of
    // MaximumMessageSize letters plus its slash, and MaximumFileCount + 1 short paths.
    const struct {
        const char *what;
        QByteArray message;
    } refused[] = {
        { "empty", QByteArray() },
        { "another header", QByteArray("corvanel-open 2\0/a.css\0", 24) },
        { "not ended", good.chopped(1) },
        { "a relative path", FileHandOver::Encode({ QStringLiteral("a.css") }) },
        { "an empty path", FileHandOver::Encode({ QString() }) },
        { "an option", FileHandOver::Encode({ QStringLiteral("--help") }) },
        { "not UTF-8", QByteArray("corvanel-open 1\0/a\xff.css\0", 24) },
        { "too long",
          FileHandOver::Encode(
              { QStringLiteral("/") + QString(FileHandOver::MaximumMessageSize, QLatin1Char('a')) }) },
        { "too many",
          FileHandOver::Encode(QStringList(FileHandOver::MaximumFileCount + 1, QStringLiteral("/a"))) },
    };
    for (const auto &message : refused)
        EXPECT_FALSE(FileHandOver::Decode(message.message).has_value()) << message.what;
}

// The two ends of a hand-over in one process: the running Corvanel's host, and a second start.
struct HandOverFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse. The fake prompts are thus in place
    // before the host exists, and the host goes before the store and the factory it was given.
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    test::FakeFactory factory;
    frmHost host { store, factory };
    QTemporaryDir dir;
    // Built from dir, so it must be declared after it. The socket name lies in the test's own
    // temporary folder, which keeps runs apart from each other and from a Corvanel in use.
    QString name = QDir(dir.path()).filePath(QStringLiteral("corvanel.socket"));
};

TEST_F(HandOverFixture, ASecondStartHandsItsFilesToTheRunningHost)
{
    FileHandOverServer server;
    ASSERT_TRUE(server.Listen(name));
    // Both objects live in one thread, so the host's slot runs directly inside the signal. Once
    // the wait below has ended, the documents have already been made and can be checked at once.
    QObject::connect(&server, &FileHandOverServer::filesReceived, &host, &frmHost::FilesHandedOver);
    QSignalSpy received(&server, &FileHandOverServer::filesReceived);

    // The second start's files are relative to its own folder.
    const QString sheet = writeFile(dir, QStringLiteral("site.css"), "<STYLE></STYLE>");
    const QString page = writeFile(dir, QStringLiteral("page.html"), "<html></html>");
    const QString wasCurrent = QDir::currentPath();
    // The current folder belongs to the whole process. It is set back before the server gets to
    // read anything, so the test passes only if the sender makes "site.css" absolute, not the
    // receiver.
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(FileHandOver::SendToRunningInstance(name, { QStringLiteral("site.css"), page }));
    QDir::setCurrent(wasCurrent);
    // wait() runs the event loop, which lets the server read the message, and it counts only a
    // signal that arrives after the call. SendToRunningInstance must therefore return before the
    // server has emitted.
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.first().first().toStringList(), (QStringList { sheet, page }));
    // An ASSERT rather than an EXPECT, because the lines below index the list and must not run
    // when it is shorter.
    ASSERT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(factory.made[0]->Kind(), DocumentKind::StyleSheet);
    EXPECT_EQ(factory.made[0]->FileName(), sheet);
    EXPECT_EQ(factory.made[1]->Kind(), DocumentKind::Html);
    EXPECT_EQ(factory.made[1]->FileName(), page);

    // A second listener does not take the running one's socket; with none listening, nothing is sent.
    FileHandOverServer other;
    // The first server is still in scope and listening, so Listen on the same name has to report
    // failure.
    EXPECT_FALSE(other.Listen(name));
    EXPECT_FALSE(FileHandOver::SendToRunningInstance(QDir(dir.path()).filePath(QStringLiteral("none")),
                                                     { page }, 200));
}

// Nothing but a decodable message may reach the host. The junk comes over a plain socket, since
// Encode and SendToRunningInstance would wrap it in a proper message.
TEST_F(HandOverFixture, ARunningHostIgnoresWhatIsNotAHandOver)
{
    FileHandOverServer server;
    ASSERT_TRUE(server.Listen(name));
    QSignalSpy received(&server, &FileHandOverServer::filesReceived);
    // The first message is short but lacks the header; the second is ten bytes over the size
    // limit.
    for (const QByteArray &junk :
         { QByteArray("open /etc/passwd\n"), QByteArray(FileHandOver::MaximumMessageSize + 10, 'x') }) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        // Client and server share this thread, so the server can read only while events are
        // processed here. The state check ends the loop when the server drops the connection
        // early; the unsent bytes would otherwise never reach zero.
        while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState) {
            QCoreApplication::processEvents();
            socket.waitForBytesWritten(50);
        }
        socket.disconnectFromServer();
        // A signal that must not come can't be waited for, so the server gets 100 ms of event
        // processing in which it could wrongly emit one.
        QTest::qWait(100);
    }
    EXPECT_EQ(received.count(), 0);
    EXPECT_TRUE(factory.made.empty());
}

// Uses the real window factory, so the files are truly read and the failure comes from a real
// missing file.
TEST(CommandLineFiles, OpenInTheirKindOfWindowAndAnUnreadableOneIsReportedAsOpenReportsIt)
{
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    QTemporaryDir dir;
    const QString sheet = writeFile(dir, QStringLiteral("site.css"),
                                    "<STYLE>\r\n<!--\r\nH1 { color: red }\r\n-->\r\n</STYLE>\r\n");
    const QString page = writeFile(dir, QStringLiteral("page.html"), "<html><body>hi</body></html>\n");
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("missing.html"));
    frmHost host(store, factory);
    host.OpenFiles({ missing, sheet, page });

    const auto &open = host.Documents().OpenDocuments();
    // The missing file still gets its window, at index 0 because it was named first. That is why
    // the two good files are checked at 1 and 2.
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[1]->Kind(), DocumentKind::StyleSheet);
    EXPECT_EQ(open[1]->FileName(), sheet);
    EXPECT_EQ(open[2]->Kind(), DocumentKind::Html);
    EXPECT_EQ(open[2]->FileName(), page);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(
        QStringLiteral("An error occurred whilst trying to read the file")));
    // Only the files that opened are recent files.
    EXPECT_EQ(host.Recent().Files(), (QStringList { page, sheet }));
    host.close();
}

// Adding 1 to 12 leaves 12 down to 3, since the two oldest fall off. Adding 10 again moves it to
// the front. The last path is cleaned to /f/12.css, so it matches the entry already there and
// moves that up. The result is 12, 10, 11, then 9 down to 3: ten entries.
TEST(RecentFiles, NewestFirstTenAtMostAndKeptAcrossStarts)
{
    MemorySettingsStore store;
    {
        // The inner scope destroys this object before the next one is built, so the second can
        // know the list only through the store.
        RecentFiles recent(store);
        EXPECT_TRUE(recent.Files().isEmpty());
        for (int i = 1; i <= 12; ++i)
            recent.Add(QStringLiteral("/f/%1.css").arg(i));
        recent.Add(QStringLiteral("/f/10.css")); // again: moves up, not twice
        recent.Add(QStringLiteral("/f/./x/../12.css"));
    }
    RecentFiles again(store);
    QStringList expected { QStringLiteral("/f/12.css"), QStringLiteral("/f/10.css"),
                           QStringLiteral("/f/11.css") };
    for (int i = 9; i >= 3; --i)
        expected << QStringLiteral("/f/%1.css").arg(i);
    EXPECT_EQ(again.Files(), expected);
    // The newest entry is stored under File1, so the numbering follows the list's order.
    EXPECT_EQ(
        store.read(QStringLiteral("Corvanel"), QStringLiteral("Recent files"), QStringLiteral("File1"), {}),
        QStringLiteral("/f/12.css"));

    again.Remove(QStringLiteral("/f/10.css"));
    // A new object reads the store while the first is still alive, which shows that Remove writes
    // its change at once and not in a destructor.
    EXPECT_EQ(RecentFiles(store).Files().size(), 9);
    again.Clear();
    EXPECT_TRUE(RecentFiles(store).Files().isEmpty());
}

struct DesktopHost : ::testing::Test {
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    test::FakeFactory factory;
    // Held by pointer so that a test can destroy the host and build another on the same store, as
    // a restart would.
    std::unique_ptr<frmHost> host = std::make_unique<frmHost>(store, factory);
    QTemporaryDir dir;

    // Gives the menu as plain text in its order, leaving out separators and marking disabled items
    // with " (off)", so one comparison covers text, order and state.
    QStringList recentItems() const
    {
        QStringList out;
        for (QAction *item : host->RecentFilesMenu()->actions())
            if (!item->isSeparator())
                out << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return out;
    }
    // The text must match exactly, mnemonic and number included, as in "&2 /path/a.css". The tests
    // trigger the result without checking it, so a wrong text means a null pointer and not a tidy
    // failure.
    QAction *recentItem(const QString &text) const
    {
        for (QAction *item : host->RecentFilesMenu()->actions())
            if (item->text() == text)
                return item;
        return nullptr;
    }
};

TEST_F(DesktopHost, RecentFilesMenuOpensClearsAndDropsAMissingFile)
{
    const QString a = writeFile(dir, QStringLiteral("a.css"), "");
    const QString b = writeFile(dir, QStringLiteral("b.html"), "");
    // With no recent files the menu is not empty: Clear stays in it, disabled.
    EXPECT_EQ(recentItems(), QStringList { QStringLiteral("&Clear (off)") });
    host->OpenFiles({ a, b });
    EXPECT_EQ(
        recentItems(),
        (QStringList { QStringLiteral("&1 ") + b, QStringLiteral("&2 ") + a, QStringLiteral("&Clear") }));
    // The same menu stands in the host's File menu.
    EXPECT_EQ(host->MenuItem(QStringLiteral("mnuFile_Recent")), host->RecentFilesMenu()->menuAction());

    // Choosing a file that is open already brings it forward; a file gone is dropped with a message.
    recentItem(QStringLiteral("&2 ") + a)->trigger();
    // Bringing an open file forward doesn't reorder the list. File b is still item 1 when it is
    // looked up two lines below.
    EXPECT_EQ(host->ActiveDocument(), factory.made[0].data());
    // Document b still has its window from before, yet choosing it must notice that the file is
    // gone. The unchanged count of made windows shows that no new one was opened for it.
    QFile::remove(b);
    recentItem(QStringLiteral("&1 ") + b)->trigger();
    // No event loop is running here, so deleteLater calls would stay pending. This carries them
    // out before the menu is read again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(b));
    EXPECT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(recentItems(), (QStringList { QStringLiteral("&1 ") + a, QStringLiteral("&Clear") }));

    // The list outlives the host; Clear empties it.
    host.reset();
    host = std::make_unique<frmHost>(store, factory);
    EXPECT_EQ(host->Recent().Files(), QStringList { a });
    recentItem(QStringLiteral("&Clear"))->trigger();
    EXPECT_EQ(recentItems(), QStringList { QStringLiteral("&Clear (off)") });
    host.reset();
    EXPECT_TRUE(RecentFiles(store).Files().isEmpty());
}

// The events are built by hand and sent straight to the host, so no real drag is needed. Of the
// three URLs only the two local files open, in their order; the web address is passed over and
// doesn't spoil the drop.
TEST_F(DesktopHost, FilesDroppedOnTheHostOpen)
{
    const QString a = writeFile(dir, QStringLiteral("a.css"), "");
    const QString b = writeFile(dir, QStringLiteral("b.html"), "");
    // The events keep only a pointer to this data, so it has to live until both have been sent.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(a), QUrl::fromLocalFile(b),
                   QUrl(QStringLiteral("https://example.org/c.css")) });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(factory.made[0]->Kind(), DocumentKind::StyleSheet);
    EXPECT_EQ(factory.made[1]->Kind(), DocumentKind::Html);

    // Text alone is no file.
    QMimeData text;
    text.setText(QStringLiteral("a.css"));
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so that an accepted event afterwards could only be the host's doing.
    textEnter.setAccepted(false);
    QApplication::sendEvent(host.get(), &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
}

TEST_F(DesktopHost, TabsShowThePathAndTellSameNamedFilesApartByTheirFolder)
{
    // The comma makes OpenFiles run before last() is read, so css is the window just made. These
    // paths need not exist, as the fake's LoadFile records the name and reads nothing.
    FakeDocument *css = (host->OpenFiles({ QStringLiteral("/site/css/site.css") }), factory.last());
    host->OpenFiles({ QStringLiteral("/site/old/site.css"), QStringLiteral("/site/page.html") });
    QTabBar *tabs = host->tabFiles();
    ASSERT_EQ(tabs->count(), 3);
    // Only the two tabs that share a name get a folder behind it; page.html is unique and stays
    // bare. The tooltips carry the full path either way.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("site.css \u2014 css/"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("site.css \u2014 old/"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("page.html"));
    EXPECT_EQ(tabs->tabToolTip(0), QStringLiteral("/site/css/site.css"));
    EXPECT_EQ(tabs->tabToolTip(2), QStringLiteral("/site/page.html"));

    // The unsaved sign stays with the name; the keys stay as they were.
    css->setWindowModified(true);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("site.css* \u2014 css/"));
    // The tab's data holds the document's key, "K " and its number. It is separate from the
    // visible text, so the star and the folder can't disturb the lookup of a document.
    EXPECT_EQ(tabs->tabData(1).toString(), QStringLiteral("K 2"));
    // A renamed tab that no longer shares its name drops the folder.
    host->RenameFile(QStringLiteral("site.css"), QStringLiteral("main.css"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("main.css*"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("site.css"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(host->ActiveDocument(), factory.made[1].data());
}

// The first four captions are equal when case is ignored. The first two files share css/ and also
// x/css/, so they need a third folder: a/x/css/ and b/x/css/. For the third file y/ is enough, and
// a file in the root shows "/". The unsaved document has no path and gets nothing.
TEST(DistinguishingFolders, AsManyFoldersAsItTakes)
{
    const std::vector<QString> captions { QStringLiteral("s.css"), QStringLiteral("S.CSS"),
                                          QStringLiteral("s.css"), QStringLiteral("s.css"),
                                          QStringLiteral("New file 1 (CSS)") };
    const std::vector<QString> paths { QStringLiteral("/a/x/css/s.css"), QStringLiteral("/b/x/css/S.CSS"),
                                       QStringLiteral("/a/y/s.css"), QStringLiteral("/s.css"), QString() };
    const std::vector<QString> expected { QStringLiteral("a/x/css/"), QStringLiteral("b/x/css/"),
                                          QStringLiteral("y/"), QStringLiteral("/"), QString() };
    EXPECT_EQ(DocumentList::DistinguishingFolders(captions, paths), expected);
}

// Exit with three unsaved pages: No to the first question, Cancel to the second.
TEST(ExitAllOrNone, CancelAtTheSecondOfThreeQuestionsKeepsAllThreeWithTheirTexts)
{
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    QTemporaryDir dir;
    QStringList paths;
    // Each file's text contains its own name, so the check further down can rebuild the expected
    // bytes from the path.
    for (const char *name : { "one.html", "two.html", "three.html" })
        paths << writeFile(dir, QLatin1String(name), QByteArray("<p>") + name + "</p>\n");
    frmHost host(store, factory);
    host.show();
    host.OpenFiles(paths);
    // A copy, not a reference, so that it can be compared with the host's list after Exit.
    const std::vector<DocumentWindow *> open = host.Documents().OpenDocuments();
    ASSERT_EQ(open.size(), 3u);
    // The keyboard is in the window opened last.
    EXPECT_TRUE(open.back()->Widget()->isAncestorOf(host.focusWidget()));
    QStringList texts;
    for (DocumentWindow *window : open) {
        auto *page = dynamic_cast<frmFileEditor *>(window);
        ASSERT_NE(page, nullptr);
        // Typing into the real editor marks the page as unsaved, so closing it has to ask. The
        // ASSERT below stops the test if that didn't happen.
        QTest::keyClicks(page->rchEditor->editor(), QStringLiteral("changed "));
        ASSERT_FALSE(page->Saved());
        texts << page->rchEditor->text();
    }

    // Answers are used up in the order planned. The first page gets No and could go, but the
    // Cancel that follows must keep it open too, so no window may close before every question is
    // answered. Two messages in all means the third page was never asked about.
    prompts.planAnswer(PromptAnswer::No);
    prompts.planAnswer(PromptAnswer::Cancel);
    host.Exit();
    // Lets any closing that was put off to the event loop take place, so the checks below would
    // catch it.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(host.isVisible());
    ASSERT_EQ(host.Documents().OpenDocuments(), open);
    for (int i = 0; i < 3; ++i) {
        auto *page = dynamic_cast<frmFileEditor *>(open[size_t(i)]);
        EXPECT_EQ(page->rchEditor->text(), texts[i]);
        EXPECT_FALSE(page->Saved());
        // Neither No nor Cancel may write: the disk keeps the old text while the editor keeps the
        // typed one.
        EXPECT_EQ(readFile(paths[i]),
                  QByteArray("<p>") + QFileInfo(paths[i]).fileName().toLatin1() + "</p>\n");
    }

    // No to all three: each is asked once, and all close.
    prompts.messages.clear();
    for (int i = 0; i < 3; ++i)
        prompts.planAnswer(PromptAnswer::No);
    EXPECT_TRUE(host.close());
    EXPECT_EQ(prompts.messages.size(), 3u);
    EXPECT_FALSE(host.AnyFormsLoaded());
    // The page was closed with its changes dropped, so the file still holds its first text.
    EXPECT_EQ(readFile(paths[0]), QByteArray("<p>one.html</p>\n"));
}

// First compares the shortcuts set on the menu items, then presses the keys, since a shortcut can
// be set correctly and still not reach its command.
TEST_F(DesktopHost, TheHostsKeysTriggerItsCommands)
{
    host->show();
    QApplication::setActiveWindow(host.get());
    // Qt matches these shortcuts against the active window. If the host can't become active the
    // test stops here, rather than failing at every key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    const struct {
        const char *item;
        QKeySequence key;
    } keys[] = {
        { "mnuFileNew_Style", QKeySequence(Qt::CTRL | Qt::Key_N) },
        { "mnuFile_Open", QKeySequence(Qt::CTRL | Qt::Key_O) },
        { "mnuFile_Exit", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { "mnuHelp_Contents", QKeySequence(Qt::Key_F1) },
    };
    for (const auto &key : keys)
        EXPECT_EQ(host->MenuItem(QLatin1String(key.item))->shortcut(), key.key) << key.item;

    // The open dialog is faked, so the request is only counted. No document comes of it: the first
    // one made is the one from Ctrl+N below.
    QTest::keyClick(host.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts.openRequests.size(), 1u);
    QTest::keyClick(host.get(), Qt::Key_F1);
    ASSERT_NE(OpenHelpWindow(), nullptr);
    // With no document open, F1 shows the page on windows. Once a style sheet is active, the same
    // key further down shows the one on style sheets.
    EXPECT_TRUE(OpenHelpWindow()->Browser()->source().toString().endsWith(QStringLiteral("windows.html")));
    CloseHelp();
    // The help window may have become the active one, so the host is made active again before the
    // next key. The same is done after each later CloseHelp.
    QApplication::setActiveWindow(host.get());
    QTest::keyClick(host.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(factory.made[0]->Kind(), DocumentKind::StyleSheet);
    // A document window without keys of its own for these still gets the host's commands.
    QTest::keyClick(host.get(), Qt::Key_F1);
    ASSERT_NE(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(
        OpenHelpWindow()->Browser()->source().toString().endsWith(QStringLiteral("stylesheets.html")));
    CloseHelp();
    QApplication::setActiveWindow(host.get());
    QTest::keyClick(host.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts.openRequests.size(), 2u);
    // The fake counts as saved, so it closes without a question and Ctrl+Q finds no document that
    // could hold the host back.
    factory.made[0]->close();
    QApplication::setActiveWindow(host.get());
    QTest::keyClick(host.get(), Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(host->isVisible());
}

// The HTML window's keys and the host's never compete: each key runs one command once.
TEST(DesktopKeys, TheHtmlWindowsKeysAndTheHostsNeverCompete)
{
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    QTemporaryDir dir;
    frmHost host(store, factory);
    host.show();
    host.OpenFiles({ writeFile(dir, QStringLiteral("page.html"), "<p>x</p>\n") });
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    auto *page = dynamic_cast<frmFileEditor *>(host.ActiveDocument());
    ASSERT_NE(page, nullptr);
    QWidget *box = page->rchEditor->editor();
    // The keys go to the inner editor, where the user types, so the editor has the first chance to
    // take each one.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
    // Exactly one request matters here. If two active actions shared the key, Qt would treat it as
    // ambiguous and trigger neither, leaving zero.
    EXPECT_EQ(prompts.openRequests.size(), 1u);
    QTest::keyClick(box, Qt::Key_F1);
    ASSERT_NE(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(OpenHelpWindow()->Browser()->source().toString().endsWith(QStringLiteral("htmlpages.html")));
    CloseHelp();
    QApplication::setActiveWindow(&host);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N pressed inside an HTML page still runs the host's command: a second document appears,
    // it is a style sheet, and it becomes the active one.
    EXPECT_EQ(host.Documents().OpenDocuments().size(), 2u);
    EXPECT_EQ(host.ActiveDocument()->Kind(), DocumentKind::StyleSheet);
    host.close();
}

TEST(DesktopRecentFiles, AFileSavedUnderANewNameComesFirst)
{
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    QTemporaryDir dir;
    const QString first = writeFile(dir, QStringLiteral("first.html"), "<p>x</p>\n");
    const QString other = writeFile(dir, QStringLiteral("other.css"), "<STYLE></STYLE>\n");
    const QString renamed = QDir(dir.path()).filePath(QStringLiteral("renamed.html"));
    frmHost host(store, factory);
    host.OpenFiles({ first, other });
    // The file opened last is the active one, so the HTML page has to be brought forward before
    // ActiveDocument returns it.
    host.BringToFront(host.Documents().OpenDocuments().front());
    auto *page = dynamic_cast<frmFileEditor *>(host.ActiveDocument());
    ASSERT_NE(page, nullptr);
    // Plans the answer of the save dialog before the command that asks for it, since the command
    // runs to its end within the call.
    prompts.planSave(renamed);
    page->mnuFile_Save_Click(2);
    // The old name stays in the list. Saving under a new name adds an entry in front of "other,
    // first" and replaces none.
    EXPECT_EQ(host.Recent().Files(), (QStringList { renamed, other, first }));
    host.close();
}

TEST_F(DesktopHost, EveryHostMenuAndItemHasAMnemonic)
{
    // A submenu appears here as one item with its title. The items inside it are checked only if
    // HostMenus lists that submenu as well.
    for (QMenu *menu : host->HostMenus()) {
        EXPECT_TRUE(menu->title().contains(QLatin1Char('&'))) << menu->title().toStdString();
        for (QAction *item : menu->actions()) {
            if (!item->isSeparator()) {
                EXPECT_TRUE(item->text().contains(QLatin1Char('&'))) << item->text().toStdString();
            }
        }
    }
}

} // namespace
