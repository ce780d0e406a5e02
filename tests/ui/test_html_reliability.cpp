// The HTML window under file failures: saves that cannot be made leave the page file and the window
// as they were, and files that are not ordinary pages load with a clear message or as they are.

#include "common/FullDisk.h"
#include "common/test_frmSupport.h"

#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvanel::htmltest {
namespace {

QByteArray PageOf(int paragraphs)
{
    QByteArray bytes("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n");
    for (int i = 0; i < paragraphs; ++i)
        bytes += "<P class=\"c\">paragraph " + QByteArray::number(i) + "</P>\r\n";
    return bytes + "</BODY></HTML>\r\n";
}

class PageReliability : public ::testing::Test {
public:
    PageReliability() : window(std::make_unique<frmFileEditor>(host)) { window->SetTag(QStringLiteral("3")); }

    // Loads a page from the temporary folder and changes it, so that it is unsaved.
    QString loadChanged(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("page.html"));
        EXPECT_TRUE(writeBytes(path, bytes));
        window->LoadFile(path);
        window->SetCaption(QStringLiteral("page.html"));
        window->Page().resetText(window->Page().text() + QStringLiteral("<P>new</P>"));
        window->SetFileSaved(false);
        return path;
    }
    // 0 when the window shows a failed save as it should, else a bit for each thing that is wrong.
    int failedSaveState(const QString &path) const
    {
        int wrong = 0;
        if (prompts.messages.size() != 1
            || !prompts.messages[0].text.startsWith(QStringLiteral("The file could not be saved:\r\n"))
            || prompts.messages[0].title != QStringLiteral("Error")
            || prompts.messages[0].icon != PromptIcon::Critical)
            wrong |= 1;
        if (window->Saved())
            wrong |= 2;
        if (window->FileName() != path || window->Caption() != QStringLiteral("page.html"))
            wrong |= 4;
        if (host.calls.join(QLatin1Char(' ')).contains(QStringLiteral("RenameFile")))
            wrong |= 8;
        return wrong;
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    std::unique_ptr<frmFileEditor> window;
};

// Save As onto places that refuse the page even to the superuser.
TEST_F(PageReliability, ASaveThatCannotBeMadeIsShownAndLeavesFileAndWindowAsTheyWere)
{
    const QByteArray original = PageOf(3);
    const QString path = loadChanged(original);
    const QByteArray version = readBytes(QStringLiteral("/proc/version"));
    const QString targets[] = {
        path + QStringLiteral("/page.html"), // a "folder" that is a file
        QStringLiteral("/proc/version"), // a file that nobody may replace
    };
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        prompts.messages.clear();
        prompts.planSave(target, 2);
        window->mnuFile_Save_Click(2);
        EXPECT_EQ(failedSaveState(path), 0);
    }
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(readBytes(QStringLiteral("/proc/version")), version);
    EXPECT_EQ(files(), QStringList { QStringLiteral("page.html") });
}

TEST_F(PageReliability, ASaveOntoAReadOnlyFileOrIntoAReadOnlyFolderIsShownAndLeavesIt)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file and folder permissions do not bind the superuser";
    const QByteArray original = PageOf(3);
    const QString path = loadChanged(original);

    QFile::setPermissions(path, QFile::ReadOwner);
    window->Save();
    EXPECT_EQ(failedSaveState(path), 0);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    prompts.messages.clear();
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    window->Save();
    EXPECT_EQ(failedSaveState(path), 0);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(files(), QStringList { QStringLiteral("page.html") });
}

class PageOnAFullDisk : public PageReliability {
public:
    // Saves the changed page in a child whose files may not grow beyond `limit` bytes.
    void check(int paragraphs, rlim_t limit)
    {
        const QByteArray original = PageOf(paragraphs);
        const QString path = loadChanged(original);
        ASSERT_GT(qsizetype(window->rchEditor->text().size()), qsizetype(limit));
        const int wrong = RunOnAFullDisk(limit, [&] {
            window->Save();
            return failedSaveState(path);
        });
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(readBytes(path) == original);
        EXPECT_EQ(files(), QStringList { QStringLiteral("page.html") });
    }
};

TEST_F(PageOnAFullDisk, ALargePageIsNotSavedAndTheOldFileStays)
{
    check(1000, 8 * 1024); // some 30 KB: more than the write buffer holds
}

// A page shorter than the 16 KB write buffer reaches the disk only when the save is flushed; a
// flush that fails there must be reported, or the window would call the page saved over a file cut
// off where the disk filled.
TEST_F(PageOnAFullDisk, ASmallPageIsNotSavedAndTheOldFileStays)
{
    check(3, 64);
}

// Files that are not ordinary pages: a folder gives a clear message and an empty window; anything
// else is shown as it is and, saved unchanged, written back byte for byte.
TEST_F(PageReliability, OddFilesLoadWithAMessageOrAsTheyAre)
{
    // Every byte value but the line breaks (a lone CR or LF becomes the page's line break).
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        const char byte = char((i * 7 + i / 256) & 0xFF);
        if (byte != '\r' && byte != '\n')
            binary.append(byte);
    }
    binary.append("\r\n");
    QByteArray large; // 50 MB of page text
    const QByteArray paragraph("<P class=\"note\">Some text of a rather long page.</P>\r\n");
    large.reserve(50 * 1024 * 1024 + paragraph.size());
    while (large.size() < 50 * 1024 * 1024)
        large.append(paragraph);

    struct Case {
        const char *what;
        QByteArray bytes; // null: a folder
    } cases[] = {
        { "folder", QByteArray() },
        { "binary", binary },
        { "NUL bytes", Bytes("<P>a\0b</P>\r\n\0\r\n") },
        { "invalid UTF-8", Bytes("<P>caf\xE9 \xC0\xAF \xED\xA0\x80</P>\r\n") },
        { "50 MB", large },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString path = dir.filePath(QStringLiteral("page.html"));
        if (c.bytes.isNull())
            path = dir.path();
        else
            ASSERT_TRUE(writeBytes(path, c.bytes));
        prompts.messages.clear();
        window = std::make_unique<frmFileEditor>(host);
        window->LoadFile(path);
        if (c.bytes.isNull()) {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Error # 75"));
            EXPECT_TRUE(window->rchEditor->text().isEmpty());
            EXPECT_TRUE(window->FileName().isEmpty());
            continue;
        }
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(window->Saved());
        window->Save();
        EXPECT_TRUE(prompts.messages.empty());
        const QByteArray saved = readBytes(path);
        EXPECT_EQ(saved.size(), c.bytes.size());
        EXPECT_TRUE(saved == c.bytes);
        window.reset();
        QFile::remove(path);
    }
}

} // namespace
} // namespace corvanel::htmltest
