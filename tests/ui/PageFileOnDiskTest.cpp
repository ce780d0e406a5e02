// The HTML window and the file on disk: a text its encoding cannot hold, the extension Save As adds,
// and an outside change shown in the text box.

#include "common/test_frmSupport.h"

#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace corvanel::htmltest {
namespace {

class PageWindowOnDisk : public ::testing::Test {
protected:
    PageWindowOnDisk() : window(std::make_unique<frmFileEditor>(host))
    {
        window->SetTag(QStringLiteral("3"));
        path = dir.filePath(QStringLiteral("page.html"));
        EXPECT_TRUE(writeBytes(path, "<P>caf\xE9</P>\r\n"));
        window->LoadFile(path);
        window->SetCaption(QStringLiteral("page.html"));
        window->Page().setWatching(false);
    }
    ~PageWindowOnDisk() override { prompts.answers.clear(); }

    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<frmFileEditor> window;
};

TEST_F(PageWindowOnDisk, ACharacterWindows1252CannotHoldAsksBeforeWritingUtf8)
{
    ASSERT_EQ(window->Encoding(), TextEncoding::Windows1252);
    window->Page().typed({ 0, QString(), QStringLiteral("\u03a9 ") });
    for (const PromptAnswer answer : { PromptAnswer::No, PromptAnswer::Yes }) {
        SCOPED_TRACE(answer == PromptAnswer::Yes ? "UTF-8" : "cancel");
        prompts.messages.clear();
        prompts.planAnswer(answer);
        window->Save();
        ASSERT_EQ(prompts.messages.size(), 1u); // the question, and no failure after a No
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Encoding"));
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("Windows-1252")));
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("\u03a9")));
        EXPECT_EQ(window->Saved(), answer == PromptAnswer::Yes);
        EXPECT_EQ(readBytes(path),
                  answer == PromptAnswer::Yes ? QByteArray("\xCE\xA9 <P>caf\xC3\xA9</P>\r\n")
                                              : QByteArray("<P>caf\xE9</P>\r\n"));
    }
    EXPECT_EQ(window->Encoding(), TextEncoding::Utf8);
}

TEST_F(PageWindowOnDisk, SaveAsWithoutAnExtensionAddsHtml)
{
    prompts.planSave(dir.filePath(QStringLiteral("index")));
    window->mnuFile_Save_Click(2);
    EXPECT_EQ(window->FileName(), dir.filePath(QStringLiteral("index.html")));
    EXPECT_EQ(window->Caption(), QStringLiteral("index.html"));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("index.html"))), QByteArray("<P>caf\xE9</P>\r\n"));
    // A name with an extension is kept as it is.
    prompts.planSave(dir.filePath(QStringLiteral("page.htm")));
    window->mnuFile_Save_Click(2);
    EXPECT_EQ(window->FileName(), dir.filePath(QStringLiteral("page.htm")));
}

TEST_F(PageWindowOnDisk, AnOutsideChangeIsShownInTheBox)
{
    ASSERT_TRUE(writeBytes(path, "<P>changed outside</P>\r\n"));
    window->Page().checkFileOnDisk();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(window->rchEditor->text(), QStringLiteral("<P>changed outside</P>\r\n"));
    EXPECT_TRUE(window->Saved());
}

} // namespace
} // namespace corvanel::htmltest
