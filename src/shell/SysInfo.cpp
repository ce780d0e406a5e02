#include "shell/SysInfo.h"

#include "core/PathHelpers.h"
#include "core/Registry.h"
#include "core/UserPrompts.h"
#include "shell/AppVersion.h"
#include "shell/LinuxRegistry.h"

#include <QProcess>

namespace corvanel {

void SysInfo::StartSysInfo(Registry &registry, const StartProgram &start)
{
    QString path;
    if (GetKeyValue(registry, RegistryRoot::LocalMachine, ViewerKey(), ViewerValue(), path)) {
        if (!path.isEmpty() && start(path))
            return;
    } else if (GetKeyValue(registry, RegistryRoot::LocalMachine, ToolsKey(), ToolsValue(), path)) {
        const QString program = path + QStringLiteral("\\MSINFO32.EXE");
        if (FileExists(program) && start(ToNativeSeparators(program)))
            return;
    }
    Prompts().message(UnavailableMessage(), AppVersion::ProductName(), PromptIcon::None, PromptButtons::Ok);
}

void SysInfo::StartSysInfo()
{
    LinuxRegistry registry;
    StartSysInfo(registry, [](const QString &program) { return QProcess::startDetached(program, {}); });
}

} // namespace corvanel
