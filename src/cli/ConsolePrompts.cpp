#include "cli/ConsolePrompts.h"

#include <cstdio>

namespace corvanel {

PromptAnswer ConsolePrompts::message(const QString &text, const QString &title, PromptIcon,
                                     PromptButtons buttons)
{
    if (title == QLatin1String("File validation") && buttons == PromptButtons::YesNo)
        return m_acceptBareCss ? PromptAnswer::Yes : PromptAnswer::No;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    WriteStderr(QLatin1String("warning: ") + shown + QLatin1Char('\n'));
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkCancel: return PromptAnswer::Ok;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
    case PromptButtons::RetryCancel: return PromptAnswer::Retry;
    case PromptButtons::AbortRetryIgnore: return PromptAnswer::Abort;
    }
    return PromptAnswer::Ok;
}

bool WriteStdout(QByteArrayView bytes)
{
    if (!bytes.isEmpty()
        && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        return false;
    return std::fflush(stdout) == 0;
}

void WriteStderr(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace corvanel
