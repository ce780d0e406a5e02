#include "shell/LinuxRegistry.h"

#include "shell/SysInfo.h"

#include <QStandardPaths>

namespace corvanel {

LinuxRegistry::LinuxRegistry(const QStringList &folders)
{
    const QString viewer = FindSysInfoViewer(folders);
    if (!viewer.isEmpty())
        setText(RegistryRoot::LocalMachine, SysInfo::ViewerKey(), SysInfo::ViewerValue(), viewer);
}

QString LinuxRegistry::FindSysInfoViewer(const QStringList &folders)
{
    static const char *const viewers[] = { "hardinfo", "kinfocenter", "gnome-system-monitor" };
    for (const char *name : viewers) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name), folders);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace corvanel
