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
        if (answer == PromptAnswer::Yes)
            prompts.planAnswer(PromptAnswer::No); // the page need not say UTF-8
        window->Save();
        // the question, no failure after a No; after a Yes, the offer to say UTF-8
        ASSERT_EQ(prompts.messages.size(), answer == PromptAnswer::Yes ? 2u : 1u);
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

// A Windows-1252 page saved as UTF-8 once kept saying windows-1252, and a browser showed "CafÃ©".
// After the Yes to UTF-8 the page offers to say so: its declaration changes in place, or a META
// charset comes first in the HEAD; it is one step of the history, written with the page.
TEST_F(PageWindowOnDisk, SavedAsUtf8ThePageOffersToSaySo)
{
    const struct {
        const char *page;
        const char *question;
        const char *written;
    } cases[] = {
        { "<html><head>\r\n<meta charset=\"windows-1252\">\r\n<title>Caf\xE9</title>\r\n</head>",
          "The page says it is written in windows-1252.",
          "<html><head>\r\n<meta charset=\"utf-8\">\r\n<title>Caf\xC3\xA9 \xCE\xA9</title>\r\n</head>\r\n" },
        { "<html><head>\r\n<title>Caf\xE9</title>\r\n</head>",
          "The page does not say which character set it is written in.",
          "<html><head>\r\n<meta charset=\"utf-8\">\r\n<title>Caf\xC3\xA9 \xCE\xA9</title>\r\n</head>\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(writeBytes(path, c.page));
        window = std::make_unique<frmFileEditor>(host);
        window->LoadFile(path);
        window->Page().setWatching(false);
        ASSERT_EQ(window->Encoding(), TextEncoding::Windows1252);
        const qsizetype at = window->Page().text().indexOf(QStringLiteral("</title>"));
        window->Page().typed({ at, QString(), QStringLiteral(" \u03a9") });
        prompts.messages.clear();
        window->Save(); // Yes, Yes
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Character set"));
        EXPECT_TRUE(prompts.messages[1].text.startsWith(QString::fromLatin1(c.question)))
            << prompts.messages[1].text.toStdString();
        EXPECT_EQ(readBytes(path), QByteArray(c.written));
        EXPECT_TRUE(window->Saved());
        EXPECT_EQ(window->Page().undoStack().undoText(), QStringLiteral("Change page charset"));
    }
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
