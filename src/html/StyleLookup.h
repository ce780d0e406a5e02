#pragma once

#include <QString>

namespace corvanel {

// What the Select Style logic reads of an HTML page's collected styles.
class StyleLookup {
public:
    virtual ~StyleLookup() = default;
    virtual qsizetype StyleCount() const = 0;
    // index 1..StyleCount(); empty text outside that range
    virtual QString StyleName(qsizetype index) const = 0;
    // the definition ("{ ... }") of the first entry of that name, letter case ignored; empty when none
    virtual QString StyleDefinition(const QString &name) const = 0;
};

} // namespace corvanel
