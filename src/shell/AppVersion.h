#pragma once

#include <QCoreApplication>
#include <QString>

namespace corvanel {

// The program's name and version, as the splash window and the about box show them.
struct AppVersion {
    static constexpr int Major = 0;
    static constexpr int Minor = 9;
    static constexpr int Revision = 4;

    // Also the settings' application name: never translated.
    static QString ProductName() { return QStringLiteral("Corvanel"); }
    // "Version 0.9.4": each part as a plain whole number.
    static QString VersionText(int major = Major, int minor = Minor, int revision = Revision)
    {
        return tr("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
    }

    Q_DECLARE_TR_FUNCTIONS(AppVersion)
};

} // namespace corvanel
