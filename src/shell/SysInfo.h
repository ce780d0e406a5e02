#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

namespace corvanel {

class Registry;

// Starting the system information viewer ("&System Info..." in the about box).
class SysInfo {
    Q_DECLARE_TR_FUNCTIONS(SysInfo)

public:
    // Starts a program in a normal window; true when it started.
    using StartProgram = std::function<bool(const QString &path)>;

    // Where the viewer's path is recorded, and where the folder of the system tools is.
    static QString ViewerKey() { return QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"); }
    static QString ViewerValue() { return QStringLiteral("PATH"); }
    static QString ToolsKey() { return QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"); }
    static QString ToolsValue() { return QStringLiteral("MSINFO"); }
    static QString UnavailableMessage() { return tr("System Information Is Unavailable At This Time"); }

    // Starts the viewer recorded in the registry, or the one in the tools folder; otherwise, and on
    // any failure to start, tells the user that system information is unavailable.
    static void StartSysInfo(Registry &registry, const StartProgram &start);
    // The same with the system's registry layer and QProcess.
    static void StartSysInfo();
};

} // namespace corvanel
