#include "core/SaveFailure.h"

#include "core/TextHelpers.h"
#include "core/UserPrompts.h"

namespace corvanel {

void ReportSaveFailure(const IoError &error)
{
    Prompts().beep();
    Prompts().message(QStringLiteral("The file could not be saved:") + NewLine() + error.description,
                      QStringLiteral("Error"), PromptIcon::Critical, PromptButtons::Ok);
}

} // namespace corvanel
