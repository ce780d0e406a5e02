#pragma once

#include <QString>

namespace corvanel {

// What the style sheet writer and the list control need of the one definition parser and composer
// (implemented in styledef/). The core does not include styledef headers.
class DefinitionFormatter {
public:
    virtual ~DefinitionFormatter() = default;
    // Clears the value record (keeps the composition options and the layout).
    virtual void Initalise() = 0;
    // Parses a definition ("{ ... }") into the value record, accumulating onto what it holds.
    virtual void SetStyleText(const QString &definition) = 0;
    // Composes the value record in the current layout.
    virtual QString StyleText() const = 0;
};

} // namespace corvanel
