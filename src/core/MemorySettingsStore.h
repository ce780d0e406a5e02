#pragma once

#include "core/SettingsStore.h"

#include <QMap>
#include <QString>
#include <vector>

namespace corvanel {

// A settings store held in memory, for tests: it answers reads from its values and records every write.
class MemorySettingsStore : public SettingsStore {
public:
    struct Write {
        QString app;
        QString section;
        QString key;
        QString value;
    };

    QString read(const QString &app, const QString &section, const QString &key,
                 const QString &defaultValue) override;
    void write(const QString &app, const QString &section, const QString &key, const QString &value) override;

    // Puts a value into the store without recording it as a write.
    void preset(const QString &app, const QString &section, const QString &key, const QString &value);
    bool contains(const QString &app, const QString &section, const QString &key) const;

    const std::vector<Write> &writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

private:
    static QString fullKey(const QString &app, const QString &section, const QString &key);

    QMap<QString, QString> m_values;
    std::vector<Write> m_writes;
};

} // namespace corvanel
