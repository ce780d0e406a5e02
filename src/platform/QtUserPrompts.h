#pragma once

#include "core/UserPrompts.h"

namespace corvanel {

// The prompts of the desktop: message boxes (plain text), the system beep, and the open and save file
// dialogs. Every box and dialog is shown through RunModal, owned by the active window.
class QtUserPrompts final : public UserPrompts {
public:
    PromptAnswer message(const QString &text, const QString &title, PromptIcon icon,
                         PromptButtons buttons) override;
    void beep() override;
    FileChooserResult chooseOpenFile(const FileChooserRequest &request) override;
    FileChooserResult chooseSaveFile(const FileChooserRequest &request) override;
};

} // namespace corvanel
