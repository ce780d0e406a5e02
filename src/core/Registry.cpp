#include "core/Registry.h"

namespace corvanel {

bool GetKeyValue(Registry &registry, RegistryRoot KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                 QString &KeyVal)
{
    const Registry::Handle key = registry.openKey(KeyRoot, KeyName, Registry::ReadAccess);
    if (key == 0) {
        KeyVal.clear();
        return false;
    }
    RegistryData value;
    if (!registry.queryValue(key, SubKeyRef, value)) {
        KeyVal.clear();
        registry.closeKey(key);
        return false;
    }
    switch (value.type) {
    case RegistryText: {
        QString text = value.data.toString();
        if (text.endsWith(QChar(0)))
            text.chop(1);
        KeyVal = text;
        break;
    }
    case RegistryNumber: KeyVal = QString::number(value.data.toUInt()); break;
    default: break;
    }
    registry.closeKey(key);
    return true;
}

QString MemoryRegistry::keyPath(RegistryRoot root, const QString &keyName)
{
    QString path = keyName.toLower();
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return QString::number(int(root)) + QLatin1Char(':') + path;
}

void MemoryRegistry::setValue(RegistryRoot root, const QString &keyName, const QString &valueName,
                              const RegistryData &value)
{
    m_keys[keyPath(root, keyName)].insert(valueName.toLower(), value);
}

void MemoryRegistry::setText(RegistryRoot root, const QString &keyName, const QString &valueName,
                             const QString &text)
{
    setValue(root, keyName, valueName, RegistryData { RegistryText, QVariant(text) });
}

void MemoryRegistry::setNumber(RegistryRoot root, const QString &keyName, const QString &valueName,
                               quint32 number)
{
    setValue(root, keyName, valueName, RegistryData { RegistryNumber, QVariant(number) });
}

void MemoryRegistry::addKey(RegistryRoot root, const QString &keyName)
{
    m_keys[keyPath(root, keyName)];
}

Registry::Handle MemoryRegistry::openKey(RegistryRoot root, const QString &keyName, quint32 access)
{
    (void)access; // a read-only registry grants every access it is asked for
    const QString path = keyPath(root, keyName);
    if (!m_keys.contains(path))
        return 0;
    const Handle handle = m_nextHandle++;
    m_open.insert(handle, path);
    return handle;
}

bool MemoryRegistry::queryValue(Handle key, const QString &valueName, RegistryData &out)
{
    const auto open = m_open.constFind(key);
    if (open == m_open.constEnd())
        return false;
    const auto &values = m_keys[*open];
    const auto found = values.constFind(valueName.toLower());
    if (found == values.constEnd())
        return false;
    out = *found;
    return true;
}

void MemoryRegistry::closeKey(Handle key)
{
    m_open.remove(key);
}

} // namespace corvanel
