#include "platform/QtUserPrompts.h"

#include "platform/ModalRunner.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvanel {
namespace {

// What a message box showed, and the button to press (none: close the box).
struct BoxSeen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText;
};

ModalHandler pressing(QMessageBox::StandardButton press, BoxSeen &seen)
{
    return [press, &seen](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        EXPECT_NE(box, nullptr);
        if (!box)
            return 0;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        seen.buttons.clear();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << box->standardButton(button);
        std::sort(seen.buttons.begin(), seen.buttons.end());
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                  : QMessageBox::NoButton;
        if (press == QMessageBox::NoButton)
            box->close();
        else
            box->button(press)->click();
        return box->result();
    };
}

TEST(QtUserPrompts, MessageBoxShowsTextTitleIconAndButtons)
{
    struct Case {
        PromptIcon icon;
        PromptButtons buttons;
        QMessageBox::Icon boxIcon;
        QList<QMessageBox::StandardButton> boxButtons;
        QMessageBox::StandardButton press;
        PromptAnswer answer;
    };
    using B = QMessageBox;
    const Case cases[] = {
        { PromptIcon::Information, PromptButtons::Ok, B::Information, { B::Ok }, B::Ok, PromptAnswer::Ok },
        { PromptIcon::Critical,
          PromptButtons::OkCancel,
          B::Critical,
          { B::Ok, B::Cancel },
          B::Cancel,
          PromptAnswer::Cancel },
        { PromptIcon::Question,
          PromptButtons::YesNo,
          B::Question,
          { B::Yes, B::No },
          B::No,
          PromptAnswer::No },
        { PromptIcon::Question,
          PromptButtons::YesNoCancel,
          B::Question,
          { B::Yes, B::No, B::Cancel },
          B::Yes,
          PromptAnswer::Yes },
        { PromptIcon::Exclamation,
          PromptButtons::RetryCancel,
          B::Warning,
          { B::Retry, B::Cancel },
          B::Retry,
          PromptAnswer::Retry },
        { PromptIcon::None,
          PromptButtons::AbortRetryIgnore,
          B::NoIcon,
          { B::Abort, B::Retry, B::Ignore },
          B::Ignore,
          PromptAnswer::Ignore },
    };
    QtUserPrompts prompts;
    for (const Case &c : cases) {
        BoxSeen seen;
        ScopedModalHandler handler(pressing(c.press, seen));
        // Text that looks like markup is shown as it stands.
        const QString text = QStringLiteral("<b>Save</b> file?\r\nSecond line");
        EXPECT_EQ(prompts.message(text, QStringLiteral("Save file - a.html?"), c.icon, c.buttons), c.answer);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.title, QStringLiteral("Save file - a.html?"));
        EXPECT_EQ(seen.icon, c.boxIcon);
        QList<QMessageBox::StandardButton> expected = c.boxButtons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen.buttons, expected);
        EXPECT_EQ(seen.defaultButton, c.boxButtons.front());
    }
}

TEST(QtUserPrompts, ClosingTheBoxAnswersCancelOrNo)
{
    QtUserPrompts prompts;
    BoxSeen seen;
    ScopedModalHandler handler(pressing(QMessageBox::NoButton, seen));
    EXPECT_EQ(
        prompts.message(QStringLiteral("q"), QString(), PromptIcon::Question, PromptButtons::YesNoCancel),
        PromptAnswer::Cancel);
    EXPECT_EQ(prompts.message(QStringLiteral("q"), QString(), PromptIcon::Question, PromptButtons::YesNo),
              PromptAnswer::No);
    EXPECT_EQ(prompts.message(QStringLiteral("q"), QString(), PromptIcon::None, PromptButtons::Ok),
              PromptAnswer::Ok);
}

const QString kFilter = QStringLiteral(
    "Cascading Style Sheets (*.css)|*.css|HTML Files (*.html;*.htm)|*.html;*.htm|All files (*.*)|*.*");

TEST(QtUserPrompts, OpenChooserKeepsThePreselectedPairAndReportsTheChosenOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("index.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString preselected;
    QString title;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    ScopedModalHandler handler([&](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        EXPECT_NE(files, nullptr);
        if (!files)
            return 0;
        preselected = files->selectedNameFilter();
        title = files->windowTitle();
        mode = files->acceptMode();
        files->selectNameFilter(files->nameFilters().at(2));
        files->selectFile(page);
        dialog.accept();
        return files->result();
    });
    QtUserPrompts prompts;
    const FileChooserResult result = prompts.chooseOpenFile(
        { QStringLiteral("Open"), kFilter, 2, dir.path(), QString() });
    EXPECT_EQ(preselected, QStringLiteral("HTML Files (*.html *.htm)"));
    EXPECT_EQ(title, QStringLiteral("Open"));
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(QDir::cleanPath(result.path), QDir::cleanPath(page));
    EXPECT_EQ(result.filterIndex, 3);
}

TEST(QtUserPrompts, SaveChooserCancelledOrOutOfRangeIndex)
{
    QString preselected;
    ScopedModalHandler handler([&](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        EXPECT_NE(files, nullptr);
        if (files)
            preselected = files->selectedNameFilter();
        dialog.reject();
        return dialog.result();
    });
    QtUserPrompts prompts;
    const FileChooserResult result = prompts.chooseSaveFile(
        { QStringLiteral("Save As"), kFilter, 9, {}, {} });
    EXPECT_FALSE(result.accepted);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_EQ(preselected, QStringLiteral("Cascading Style Sheets (*.css)"));
}

TEST(QtUserPrompts, SaveChooserGivesTheTypedNameWithoutAddingAnExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScopedModalHandler handler([&](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        EXPECT_NE(files, nullptr);
        if (!files)
            return 0;
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        files->selectFile(dir.filePath(QStringLiteral("notes")));
        dialog.accept();
        return files->result();
    });
    QtUserPrompts prompts;
    const FileChooserResult result = prompts.chooseSaveFile(
        { QStringLiteral("Save As"), kFilter, 1, dir.path(), QString() });
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(QDir::cleanPath(result.path), QDir::cleanPath(dir.filePath(QStringLiteral("notes"))));
    EXPECT_EQ(result.filterIndex, 1);
}

} // namespace
} // namespace corvanel
