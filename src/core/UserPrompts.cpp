#include "core/UserPrompts.h"

namespace corvanel {

namespace {

// Answers as a user who always presses the first button and cancels every chooser.
class SilentPrompts final : public UserPrompts {
public:
    PromptAnswer message(const QString &, const QString &, PromptIcon, PromptButtons buttons) override
    {
        switch (buttons) {
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
        case PromptButtons::RetryCancel: return PromptAnswer::Retry;
        case PromptButtons::AbortRetryIgnore: return PromptAnswer::Abort;
        case PromptButtons::Ok:
        case PromptButtons::OkCancel: break;
        }
        return PromptAnswer::Ok;
    }
    void beep() override { }
    FileChooserResult chooseOpenFile(const FileChooserRequest &) override { return {}; }
    FileChooserResult chooseSaveFile(const FileChooserRequest &) override { return {}; }
};

SilentPrompts g_silent;
UserPrompts *g_prompts = &g_silent;

} // namespace

UserPrompts &Prompts()
{
    return *g_prompts;
}

UserPrompts *SetPrompts(UserPrompts *prompts)
{
    UserPrompts *previous = g_prompts == &g_silent ? nullptr : g_prompts;
    g_prompts = prompts ? prompts : &g_silent;
    return previous;
}

} // namespace corvanel
