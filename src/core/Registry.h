#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace corvanel {

// The predefined roots of the system registry.
enum class RegistryRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
};

// The type numbers of registry values that Corvanel reads.
enum RegistryValueType : int {
    RegistryNone = 0,
    RegistryText = 1, // a text, usually stored with its terminating null character
    RegistryExpandText = 2,
    RegistryBinary = 3,
    RegistryNumber = 4, // a 32-bit whole number
};

// One value as the registry returns it: its type and its data. A text value's data is a QString
// (with the final null character when it was stored with one), a number value's a quint32, any
// other type's a QByteArray.
struct RegistryData {
    int type = RegistryNone;
    QVariant data;
};

// The system registry, read only: open a key, query a value, close the key.
class Registry {
public:
    using Handle = quintptr;

    // The access mask asked for when a key is opened for reading.
    static constexpr quint32 ReadAccess = 0x2003F;

    virtual ~Registry() = default;
    // Opens the key `keyName` (folders separated by "\") under `root`. Returns 0 on failure.
    virtual Handle openKey(RegistryRoot root, const QString &keyName, quint32 access) = 0;
    // Reads the value `valueName` of an open key. False when the key has no such value.
    virtual bool queryValue(Handle key, const QString &valueName, RegistryData &out) = 0;
    virtual void closeKey(Handle key) = 0;
};

// Reads one value. On success stores it into KeyVal and returns true: a text value without its final
// null character, a number value as its decimal text; a value of any other type leaves KeyVal as it
// was. On failure KeyVal becomes empty text and the result is false.
bool GetKeyValue(Registry &registry, RegistryRoot KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                 QString &KeyVal);

// A registry held in memory (tests, and the registry layer of systems without one). Key names are
// compared without regard to case, as the system registry does; so are value names.
class MemoryRegistry : public Registry {
public:
    void setValue(RegistryRoot root, const QString &keyName, const QString &valueName,
                  const RegistryData &value);
    void setText(RegistryRoot root, const QString &keyName, const QString &valueName, const QString &text);
    void setNumber(RegistryRoot root, const QString &keyName, const QString &valueName, quint32 number);
    // Makes a key exist without values.
    void addKey(RegistryRoot root, const QString &keyName);

    Handle openKey(RegistryRoot root, const QString &keyName, quint32 access) override;
    bool queryValue(Handle key, const QString &valueName, RegistryData &out) override;
    void closeKey(Handle key) override;

    // Keys opened and not yet closed.
    int openKeyCount() const { return int(m_open.size()); }

private:
    static QString keyPath(RegistryRoot root, const QString &keyName);

    QHash<QString, QHash<QString, RegistryData>> m_keys; // key path -> value name (lower case) -> value
    QHash<Handle, QString> m_open;
    Handle m_nextHandle = 1;
};

} // namespace corvanel
