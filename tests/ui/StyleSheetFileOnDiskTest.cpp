// The style sheet window and the file on disk: the questions a save asks, the extension Save As
// adds, and an outside change shown in the text box.

#include "common/StylesheetTestSupport.h"

#include "document/StyleSheetDocument.h"
#include "ui/frmFile.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// One entry, P, in a complete block; the outside change in the last test swaps it for a single H1.
const QByteArray Sheet("<STYLE>\r\n<!--\r\n\tP\r\n\t{ color: red; }\r\n\r\n-->\r\n</style>\r\n");

// Each test gets a window with the sheet loaded from a temporary folder. `window` is declared last
// and is therefore destroyed first, while the host, folder and prompts it was used with still
// exist.
class SheetWindowOnDisk : public ::testing::Test {
protected:
    SheetWindowOnDisk() : window(std::make_unique<frmFile>(host))
    {
        window->SetTag(QStringLiteral("3"));
        path = dir.filePath(QStringLiteral("sheet.css"));
        EXPECT_TRUE(writeBytes(path, Sheet));
        window->LoadFile(path);
        // Set after loading, so that an outside change is noticed when a test saves or calls
        // `checkFileOnDisk`, not at a moment of the watcher's choosing.
        window->document().setWatching(false);
    }
    ~SheetWindowOnDisk() override { prompts.answers.clear(); }

    QStringList titles() const
    {
        QStringList out;
        for (const auto &m : prompts.messages)
            out << m.title;
        return out;
    }

    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<frmFile> window;
};

TEST_F(SheetWindowOnDisk, SavingOverAnOutsideChangeAsksAndNoKeepsTheirFileAndOurChanges)
{
    window->textBox()->setText(window->textBox()->text() + QStringLiteral("H2 { color: blue; }"));
    ASSERT_FALSE(window->Saved());
    // No has to come first: it leaves the window unsaved, so the second pass still has changes to
    // write.
    for (const PromptAnswer overwrite : { PromptAnswer::No, PromptAnswer::Yes }) {
        SCOPED_TRACE(overwrite == PromptAnswer::Yes ? "overwrite" : "keep theirs");
        // The second pass writes different bytes, giving it an outside change of its own after the
        // first one was already asked about.
        ASSERT_TRUE(writeBytes(path, overwrite == PromptAnswer::Yes ? "theirs, again" : "theirs"));
        prompts.messages.clear();
        prompts.planAnswer(overwrite);
        window->Save();
        // Comparing the whole list also proves that no second message, such as a failure, follows
        // a No.
        EXPECT_EQ(titles(), (QStringList { QStringLiteral("File changed on disk") }));
        EXPECT_EQ(window->Saved(), overwrite == PromptAnswer::Yes);
        if (overwrite == PromptAnswer::Yes) {
            EXPECT_EQ(QString::fromUtf8(readBytes(path)), window->textBox()->text());
        } else {
            EXPECT_EQ(readBytes(path), QByteArray("theirs"));
        }
    }
}

TEST_F(SheetWindowOnDisk, SaveAsWithoutAnExtensionAddsTheStyleSheetExtension)
{
    // A value other than .css shows that the extension comes from the settings: "named" becomes
    // "named.style".
    host.settings.Item(SettingKeys::CssFileExtension, QStringLiteral(".style"));
    prompts.planSave(dir.filePath(QStringLiteral("named")));
    window->SaveFile(2);
    EXPECT_EQ(window->FileName(), dir.filePath(QStringLiteral("named.style")));
    EXPECT_EQ(window->Caption(), QStringLiteral("named.style"));
    // Kept as the expected content for the overwrite below, where the same unchanged sheet is
    // saved again.
    const QByteArray saved = readBytes(dir.filePath(QStringLiteral("named.style")));
    EXPECT_TRUE(saved.contains("color: red"));

    // Onto a file of the name with the extension, which the dialog did not see: asked first.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("other.style")), "other"));
    // No comes first here too, while the file still holds "other"; after a Yes those bytes are
    // gone.
    for (const PromptAnswer answer : { PromptAnswer::No, PromptAnswer::Yes }) {
        prompts.messages.clear();
        prompts.planSave(dir.filePath(QStringLiteral("other")));
        prompts.planAnswer(answer);
        window->SaveFile(2);
        EXPECT_EQ(titles(), QStringList { QStringLiteral("Save As") });
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("other.style"))),
                  answer == PromptAnswer::Yes ? saved : QByteArray("other"));
    }
    // In neither pass may the name as typed, without its extension, turn up as a file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other"))));
}

TEST_F(SheetWindowOnDisk, AnOutsideChangeIsShownInTheBoxAndUndoTakesItBack)
{
    const QString before = window->textBox()->text();
    ASSERT_TRUE(writeBytes(path, "<STYLE>\r\n<!--\r\n\tH1\r\n\t{ color: blue; }\r\n\r\n-->\r\n</style>\r\n"));
    window->document().checkFileOnDisk();
    // The window has no changes of its own to lose, so the new text is taken without a question.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(window->textBox()->text().contains(QStringLiteral("H1")));
    // The old sheet had one entry as well, so the count only shows that H1 replaced P instead of
    // joining it; the text check above tells the two sheets apart.
    EXPECT_EQ(window->styleList()->Count(), 1);
    // Text and file agree after the reload. Undo then brings back the P sheet while the disk still
    // holds H1, which is why the window ends up unsaved.
    EXPECT_TRUE(window->Saved());
    QAction *undo = window->CommandAction(DocumentCommand::Undo);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(window->textBox()->text(), before);
    EXPECT_FALSE(window->Saved());
}

} // namespace
