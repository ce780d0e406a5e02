#pragma once

#include <QString>

namespace corvanel {

// One setting: its key, exactly as written to the store, and its value, always text.
class clsSetting {
public:
    clsSetting() = default;
    clsSetting(const QString &name, const QString &value) : m_name(name), m_value(value) { }

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Value() const { return m_value; }
    void SetValue(const QString &value) { m_value = value; }

private:
    QString m_name;
    QString m_value;
};

} // namespace corvanel
