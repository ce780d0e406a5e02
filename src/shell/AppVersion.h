#pragma once

#include "shell/AppVersionNumbers.h"

#include <QCoreApplication>
#include <QString>

namespace corvanel {

// The program's name and version, as the splash window and the about box show them.
struct AppVersion {
    // From the project version in CMakeLists.txt.
    static constexpr int Major = CORVANEL_VERSION_MAJOR;
    static constexpr int Minor = CORVANEL_VERSION_MINOR;
    static constexpr int Revision = CORVANEL_VERSION_PATCH;

    // Also the settings' application name: never translated.
    static QString ProductName() { return QStringLiteral("Corvanel"); }
    // "Version 0.9.4": each part as a plain whole number.
    static QString VersionText(int major = Major, int minor = Minor, int revision = Revision)
    {
        return tr("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
    }
    // "0.9.4", as `corvanel --version` prints it.
    static QString NumberText() { return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision); }

    Q_DECLARE_TR_FUNCTIONS(AppVersion)
};

} // namespace corvanel
