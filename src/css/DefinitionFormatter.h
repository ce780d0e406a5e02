#pragma once

#include "css/StyleValues.h"

#include <QString>

#include <functional>

namespace corvanel {

// The two options of composing that the user sets on the entry editor's "Style Settings" page. The
// host holds one object that the editor's check boxes change and every style sheet's writer reads,
// so a change applies to every later composition until the program ends; they are not stored in
// the settings.
struct CompositionOptions {
    bool useFontListQuotes = true; // chkUseFontListQuotes
    bool compositeBackground = false; // chkCompositeBackground

    bool operator==(const CompositionOptions &o) const
    {
        return useFontListQuotes == o.useFontListQuotes && compositeBackground == o.compositeBackground;
    }
    bool operator!=(const CompositionOptions &o) const { return !(*this == o); }
};

// Reading and writing one definition as functions of its text, the layout and the options alone: a
// plain value, copied freely, that the style sheet writer holds and the list reads its columns with.
// No dialog stands behind it.
class DefinitionFormatter {
public:
    // Another way of writing a whole definition, for a writer whose own layout is checked apart from
    // the parser and composer.
    using Rewrite = std::function<QString(const QString &definition)>;

    DefinitionFormatter() = default;
    DefinitionFormatter(qint16 layout, const CompositionOptions &options) : layout(layout), options(options)
    {
    }
    static DefinitionFormatter Rewriting(Rewrite rewrite);

    // 1 each property on its own line, 2 properties on their own line, 3 condensed; any other number
    // writes the bare body.
    qint16 layout = 1;
    CompositionOptions options;

    // Empties the record (its buffers are reused), gives it the options and reads the definition
    // ("{ ... }") into it.
    void Parse(const QString &definition, StyleValues &into) const;
    StyleValues Parse(const QString &definition) const;
    // The record written in the layout, with the options; empty when nothing is written.
    QString Compose(StyleValues values) const;
    // The definition read and written again (what the style sheet writer puts in the file).
    QString Format(const QString &definition) const;

private:
    Rewrite m_rewrite;
};

} // namespace corvanel
