#pragma once

#include "core/UserPrompts.h"

#include <QString>

namespace corvanel {

// The reader's questions and messages on a console: the bare-CSS question is answered as the
// command line said, every other message goes to standard error as a warning.
class ConsolePrompts : public UserPrompts {
public:
    explicit ConsolePrompts(bool acceptBareCss) : m_acceptBareCss(acceptBareCss) { }

    PromptAnswer message(const QString &text, const QString &title, PromptIcon icon,
                         PromptButtons buttons) override;
    void beep() override { }
    FileChooserResult chooseOpenFile(const FileChooserRequest &) override { return {}; }
    FileChooserResult chooseSaveFile(const FileChooserRequest &) override { return {}; }

private:
    bool m_acceptBareCss;
};

// Writes bytes to standard output or standard error; false when they could not all be written.
bool WriteStdout(QByteArrayView bytes);
void WriteStderr(const QString &text);

} // namespace corvanel
