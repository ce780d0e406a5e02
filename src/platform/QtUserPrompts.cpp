#include "platform/QtUserPrompts.h"

#include "platform/FileDialogFilter.h"
#include "platform/ModalRunner.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace corvanel {

namespace {

QMessageBox::Icon boxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

using ButtonPair = std::pair<QMessageBox::StandardButton, PromptAnswer>;

// The buttons in the order they stand, the first being the default.
std::vector<ButtonPair> boxButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::OkCancel:
        return { { QMessageBox::Ok, PromptAnswer::Ok }, { QMessageBox::Cancel, PromptAnswer::Cancel } };
    case PromptButtons::YesNo:
        return { { QMessageBox::Yes, PromptAnswer::Yes }, { QMessageBox::No, PromptAnswer::No } };
    case PromptButtons::YesNoCancel:
        return { { QMessageBox::Yes, PromptAnswer::Yes },
                 { QMessageBox::No, PromptAnswer::No },
                 { QMessageBox::Cancel, PromptAnswer::Cancel } };
    case PromptButtons::RetryCancel:
        return { { QMessageBox::Retry, PromptAnswer::Retry }, { QMessageBox::Cancel, PromptAnswer::Cancel } };
    case PromptButtons::AbortRetryIgnore:
        return { { QMessageBox::Abort, PromptAnswer::Abort },
                 { QMessageBox::Retry, PromptAnswer::Retry },
                 { QMessageBox::Ignore, PromptAnswer::Ignore } };
    case PromptButtons::Ok: break;
    }
    return { { QMessageBox::Ok, PromptAnswer::Ok } };
}

// The answer for a box closed without a button: Cancel where there is one, else No, else the first.
PromptAnswer closedAnswer(const std::vector<ButtonPair> &buttons)
{
    for (const PromptAnswer wanted : { PromptAnswer::Cancel, PromptAnswer::No }) {
        for (const ButtonPair &pair : buttons) {
            if (pair.second == wanted)
                return wanted;
        }
    }
    return buttons.front().second;
}

FileChooserResult runFileDialog(const FileChooserRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = FileDialogNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size()
            ? request.filterIndex
            : 1;
        dialog.selectNameFilter(filters.at(index - 1));
    }
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    FileChooserResult result;
    result.filterIndex = request.filterIndex;
    if (RunModal(dialog) != QDialog::Accepted)
        return result;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return result;
    result.accepted = true;
    result.path = QDir::toNativeSeparators(chosen.front());
    const qsizetype selected = filters.indexOf(dialog.selectedNameFilter());
    if (selected >= 0)
        result.filterIndex = static_cast<int>(selected) + 1;
    return result;
}

} // namespace

PromptAnswer QtUserPrompts::message(const QString &text, const QString &title, PromptIcon icon,
                                    PromptButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(boxIcon(icon));
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    const std::vector<ButtonPair> pairs = boxButtons(buttons);
    std::vector<std::pair<QAbstractButton *, PromptAnswer>> added;
    for (const ButtonPair &pair : pairs)
        added.emplace_back(box.addButton(pair.first), pair.second);
    box.setDefaultButton(static_cast<QPushButton *>(added.front().first));

    RunModal(box);
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &button : added) {
        if (button.first == clicked)
            return button.second;
    }
    return closedAnswer(pairs);
}

void QtUserPrompts::beep()
{
    QApplication::beep();
}

FileChooserResult QtUserPrompts::chooseOpenFile(const FileChooserRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

FileChooserResult QtUserPrompts::chooseSaveFile(const FileChooserRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

} // namespace corvanel
