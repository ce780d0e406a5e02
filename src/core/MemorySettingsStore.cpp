#include "core/MemorySettingsStore.h"

namespace corvanel {

QString MemorySettingsStore::fullKey(const QString &app, const QString &section, const QString &key)
{
    return app + QLatin1Char('\n') + section + QLatin1Char('\n') + key;
}

QString MemorySettingsStore::read(const QString &app, const QString &section, const QString &key,
                                  const QString &defaultValue)
{
    const auto it = m_values.constFind(fullKey(app, section, key));
    return it == m_values.constEnd() ? defaultValue : it.value();
}

void MemorySettingsStore::write(const QString &app, const QString &section, const QString &key,
                                const QString &value)
{
    m_values.insert(fullKey(app, section, key), value);
    m_writes.push_back({ app, section, key, value });
}

void MemorySettingsStore::preset(const QString &app, const QString &section, const QString &key,
                                 const QString &value)
{
    m_values.insert(fullKey(app, section, key), value);
}

bool MemorySettingsStore::contains(const QString &app, const QString &section, const QString &key) const
{
    return m_values.contains(fullKey(app, section, key));
}

} // namespace corvanel
