// The style sheet window under file failures: saves that cannot be made must leave the file and the
// window as they were, and files that are not style sheets must load with a clear message.

#include "common/FullDisk.h"
#include "common/StylesheetTestSupport.h"

#include "core/TextHelpers.h"
#include "ui/frmFile.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleSheetList.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvanel;
using corvanel::test::Bytes;
using corvanel::test::RunOnAFullDisk;
using namespace corvanel::test;

namespace {

const QString crlf = QStringLiteral("\r\n");

// A style sheet of `entries` entries.
QByteArray SheetOf(int entries)
{
    QByteArray bytes("<STYLE>\r\n<!--\r\n");
    for (int i = 0; i < entries; ++i)
        bytes += "P.c" + QByteArray::number(i) + " { color: red; }\r\n";
    return bytes + "-->\r\n</STYLE>\r\n";
}

class StyleSheetReliability : public ::testing::Test {
protected:
    StyleSheetReliability() : window(std::make_unique<frmFile>(host)) { window->SetTag(QStringLiteral("3")); }
    ~StyleSheetReliability() override { prompts.answers.clear(); }

    // Loads a style sheet from the temporary folder and changes its text, so that it is unsaved.
    QString loadChanged(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("sheet.css"));
        EXPECT_TRUE(writeBytes(path, bytes));
        window->LoadFile(path);
        window->SetCaption(QStringLiteral("sheet.css"));
        window->textBox()->setText(window->textBox()->text() + QStringLiteral("H2 { color: blue; }"));
        EXPECT_FALSE(window->Saved());
        return path;
    }
    // What the user sees after a save that must fail; 0 when all is as it should be, else a bit for
    // each thing that is not.
    int failedSaveState(const QString &path, std::size_t messageCount) const
    {
        int wrong = 0;
        if (prompts.messages.size() != messageCount
            || !prompts.messages.back().text.startsWith(QStringLiteral("The file could not be saved:") + crlf)
            || prompts.messages.back().title != QStringLiteral("Error")
            || prompts.messages.back().icon != PromptIcon::Critical)
            wrong |= 1;
        if (window->Saved())
            wrong |= 2;
        if (window->FileName() != path || window->Caption() != QStringLiteral("sheet.css"))
            wrong |= 4;
        if (!host.calls.isEmpty())
            wrong |= 8;
        return wrong;
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    std::unique_ptr<frmFile> window;
};

// Save As onto places that refuse the file even to the superuser, after typing and after an edit
// through the list.
TEST_F(StyleSheetReliability, ASaveThatCannotBeMadeIsShownAndLeavesFileAndWindowAsTheyWere)
{
    const QByteArray original = SheetOf(3);
    const QString path = loadChanged(original);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QByteArray version = readBytes(QStringLiteral("/proc/version"));
    const QString targets[] = {
        dir.filePath(QStringLiteral("missing/sheet.css")), // a folder that does not exist
        path + QStringLiteral("/sheet.css"), // a "folder" that is a file
        dir.filePath(QStringLiteral("folder")), // a folder where the file should be
        QStringLiteral("/proc/corvanel.css"), // a folder that takes no new files
        QStringLiteral("/proc/version"), // a file that nobody may replace
    };
    for (const bool listEdit : { false, true }) {
        if (listEdit) {
            ASSERT_TRUE(window->styleList()->CommitRename(window->styleList()->ListItems().at(0),
                                                          QStringLiteral("DIV")));
        }
        for (const QString &target : targets) {
            SCOPED_TRACE(target.toStdString() + (listEdit ? " list" : " text"));
            prompts.messages.clear();
            prompts.planSave(target);
            window->SaveFile(2);
            EXPECT_EQ(failedSaveState(path, 1), 0);
        }
    }
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(readBytes(QStringLiteral("/proc/version")), version);
    EXPECT_EQ(files(), QStringList { QStringLiteral("sheet.css") });
}

TEST_F(StyleSheetReliability, ASaveOntoAReadOnlyFileIsShownAndLeavesIt)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    const QByteArray original = SheetOf(3);
    const QString path = loadChanged(original);
    QFile::setPermissions(path, QFile::ReadOwner);
    for (const bool listEdit : { false, true }) {
        if (listEdit) {
            ASSERT_TRUE(window->styleList()->CommitRename(window->styleList()->ListItems().at(0),
                                                          QStringLiteral("DIV")));
        }
        prompts.messages.clear();
        window->Save();
        EXPECT_EQ(failedSaveState(path, 1), 0);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readBytes(path), original);
}

class StyleSheetOnAFullDisk : public StyleSheetReliability {
protected:
    // Saves the changed sheet of `entries` entries in a child whose files may not grow beyond `limit`,
    // once after typing and once more after an edit through the list.
    void check(int entries, rlim_t limit)
    {
        const QByteArray original = SheetOf(entries);
        const QString path = loadChanged(original);
        ASSERT_GT(qsizetype(window->textBox()->text().toUtf8().size()), qsizetype(limit));
        for (const bool listEdit : { false, true }) {
            SCOPED_TRACE(listEdit ? "list" : "text");
            if (listEdit) {
                ASSERT_TRUE(window->styleList()->CommitRename(window->styleList()->ListItems().at(0),
                                                              QStringLiteral("DIV")));
            }
            prompts.messages.clear();
            const int wrong = RunOnAFullDisk(limit, [&] {
                window->Save();
                return failedSaveState(path, 1);
            });
            EXPECT_EQ(wrong, 0);
            EXPECT_TRUE(readBytes(path) == original);
            EXPECT_EQ(files(), QStringList { QStringLiteral("sheet.css") });
        }
    }
};

TEST_F(StyleSheetOnAFullDisk, ALargeSheetIsNotSavedAndTheOldFileStays)
{
    check(1000, 8 * 1024); // some 30 KB: more than the write buffer holds
}

// A sheet shorter than the 16 KB write buffer reaches the disk only when the save is flushed; a
// flush that fails there must be reported, or the window would call the sheet saved over a file cut
// off where the disk filled.
TEST_F(StyleSheetOnAFullDisk, ASmallSheetIsNotSavedAndTheOldFileStays)
{
    check(3, 64);
}

// Files that are not style sheets load with a clear message or as what they hold, and the window
// stays consistent: its text is the file's text, and a file not taken for a style sheet is kept
// whole as one entry.
TEST_F(StyleSheetReliability, FilesThatAreNotStyleSheetsLoadWithAClearMessage)
{
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7 + i / 256) & 0xFF));
    // 50 MB of text that is no style sheet (a log, say).
    QByteArray large;
    const QByteArray line("2024-01-01 12:00:00 request served in 12 ms\n");
    large.reserve(50 * 1024 * 1024 + line.size());
    while (large.size() < 50 * 1024 * 1024)
        large.append(line);

    struct Case {
        const char *what;
        QByteArray bytes; // null: a folder
        PromptAnswer answer; // to the question whether it is a style sheet
        QStringList titles;
        QStringList names;
        bool compareNames = true;
    } cases[] = {
        { "folder", QByteArray(), PromptAnswer::Ok, L({ "Error # 75" }), QStringList() },
        { "binary, not taken", binary, PromptAnswer::No, L({ "File validation" }), QStringList(), false },
        { "binary, taken", binary, PromptAnswer::Yes, L({ "File validation" }), QStringList(), false },
        { "NUL bytes",
          Bytes("<STYLE>\r\n<!--\r\nP { color: red; }\r\nH1\0X { color: blue; }\r\n-->\r\n</STYLE>\r\n"),
          PromptAnswer::Ok, QStringList(),
          QStringList { QStringLiteral("P"), QStringLiteral("H1") + QChar(0) + QStringLiteral("X") } },
        { "invalid UTF-8", QByteArray("<STYLE>\r\n<!--\r\nP.caf\xE9 { color: red; }\r\n-->\r\n</STYLE>\r\n"),
          PromptAnswer::Ok, QStringList(), L({ "P.café" }) },
        { "50 MB, not taken", large, PromptAnswer::No, L({ "File validation" }),
          L({ "2024-01-01 12:00:00 request served in 12 ms" }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Not named as a style sheet, so that the question is asked; a name of its own, for it is
        // asked once per file.
        QString path = dir.filePath(QString::fromUtf8(c.what).replace(QLatin1Char(' '), QLatin1Char('_'))
                                    + QStringLiteral(".txt"));
        if (c.bytes.isNull())
            path = dir.path();
        else
            ASSERT_TRUE(writeBytes(path, c.bytes));
        prompts.messages.clear();
        prompts.answers.clear();
        prompts.planAnswer(c.answer);
        window = std::make_unique<frmFile>(host);
        window->LoadFile(path);
        QStringList titles;
        for (const auto &m : prompts.messages)
            titles << m.title;
        if (c.bytes.size() == binary.size() && c.answer == PromptAnswer::Yes)
            titles = titles.mid(0, 1); // the brace count may not match either
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(window->Saved());
        EXPECT_EQ(window->textBox()->text(), window->styleList()->Data());
        if (c.answer == PromptAnswer::No) {
            EXPECT_EQ(window->styleList()->Count(), 1);
            const QString copy = dir.filePath(QStringLiteral("copy.txt"));
            ASSERT_FALSE(window->WriteTextAsIs(copy).failed());
            EXPECT_TRUE(readBytes(copy) == c.bytes); // as read, byte for byte
            QFile::remove(copy);
        }
        if (c.compareNames) {
            QStringList names;
            for (QTreeWidgetItem *row : window->styleList()->ListItems())
                names << row->text(0);
            EXPECT_EQ(names, c.names);
        }
        if (!c.bytes.isNull())
            QFile::remove(path);
    }
}

// A page of NUL bytes and Windows-1252 text saved and read again keeps its entries.
TEST_F(StyleSheetReliability, EntriesWithNulBytesAndWindows1252SurviveASave)
{
    const QString path = dir.filePath(QStringLiteral("odd.css"));
    ASSERT_TRUE(writeBytes(path,
                           Bytes("<STYLE>\r\n<!--\r\nH1\0X { color: blue; }\r\nP.caf\xE9 { color: red; "
                                 "}\r\n-->\r\n</STYLE>\r\n")));
    window->LoadFile(path);
    window->textBox()->setText(window->textBox()->text()); // a change that keeps list and text equal
    window->Save();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window->Saved());
    frmFile again(host);
    again.LoadFile(path);
    QStringList names;
    for (QTreeWidgetItem *row : again.styleList()->ListItems())
        names << row->text(0);
    EXPECT_EQ(
        names,
        (QStringList { QStringLiteral("H1") + QChar(0) + QStringLiteral("X"), QStringLiteral("P.café") }));
    const QByteArray saved = readBytes(path);
    EXPECT_TRUE(saved.contains(Bytes("H1\0X")));
    EXPECT_TRUE(saved.contains("P.caf\xE9")); // still Windows-1252
}

} // namespace
