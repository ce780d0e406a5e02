#pragma once

#include <QString>

namespace corvanel {

// The per-user settings store: one string value per application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored value, or `defaultValue` when the store holds none.
    virtual QString read(const QString &app, const QString &section, const QString &key,
                         const QString &defaultValue) = 0;
    virtual void write(const QString &app, const QString &section, const QString &key,
                       const QString &value) = 0;
};

} // namespace corvanel
