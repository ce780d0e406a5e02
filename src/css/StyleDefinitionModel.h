#pragma once

#include "css/DefinitionFormatter.h"
#include "css/StyleValues.h"

#include <QString>

namespace corvanel {

// A value record with the parser and composer that work on it, for an editor that builds a
// definition step by step: readings accumulate, and composing normalises the record so that what
// the editor shows is what is written. The style entry editor keeps one as its working record.
class StyleDefinitionModel {
public:
    StyleDefinitionModel() = default;

    // Layout for StyleText(): 1 each property on its own line, 2 properties on their own line,
    // 3 condensed; any other number writes the bare body. 0 until an owner sets it.
    qint16 Flag_FormatStyle = 0;

    // Empties the value record (fields, font list, edge sets, kept declarations); keeps the
    // composition options and the layout.
    void Initalise();
    // Reads a definition ("{ ... }") into the record, on top of what it already holds.
    void SetStyleText(const QString &definition);
    // Composes the record in the current layout. Normalises the background image, the border style
    // and border colour edges and, with the shape "rect", the empty clip edges in the record, so
    // reading it twice gives the same text.
    QString StyleText() const;

    StyleValues &Values() { return m_values; }
    const StyleValues &Values() const { return m_values; }

    // The layout and the options as a formatter of their own.
    DefinitionFormatter Formatter() const
    {
        return { Flag_FormatStyle, { m_values.useFontListQuotes, m_values.compositeBackground } };
    }
    CompositionOptions Options() const { return Formatter().options; }
    void SetOptions(const CompositionOptions &options)
    {
        m_values.useFontListQuotes = options.useFontListQuotes;
        m_values.compositeBackground = options.compositeBackground;
    }

    bool CompositeBackground() const { return m_values.compositeBackground; }
    void setCompositeBackground(bool on) { m_values.compositeBackground = on; }
    bool UseFontListQuotes() const { return m_values.useFontListQuotes; }
    void setUseFontListQuotes(bool on) { m_values.useFontListQuotes = on; }

    // The font list joined by ", " ("Arial, Helvetica"); empty for an empty list.
    QString Font_Name() const;
    QString Font_Size() const { return m_values.fontSize; }
    QString Text_Decoration() const { return m_values.textDecoration; }

    // True when StyleText() would give a non-empty text: some written field or kept declaration
    // holds something. Does not change the record.
    bool HoldsAnyValue() const;

private:
    // mutable: composing normalises parts of the record, and the editor shows the result.
    mutable StyleValues m_values;
};

} // namespace corvanel
