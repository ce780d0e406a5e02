#pragma once

#include "core/SettingsStore.h"

#include <QString>

namespace corvanel {

// The settings store in the user's configuration folder, through QSettings. The application and
// section of each call name the QSettings organisation/application ("Corvanel", "Corvanel" for
// Corvanel's own settings) and the group ("Settings").
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore() = default;
    // A store kept in one INI file instead (for tests and portable set-ups).
    explicit QtSettingsStore(const QString &iniFile);

    QString read(const QString &app, const QString &section, const QString &key,
                 const QString &defaultValue) override;
    void write(const QString &app, const QString &section, const QString &key, const QString &value) override;

private:
    QString m_iniFile;
};

} // namespace corvanel
