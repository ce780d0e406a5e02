#include "css/StyleDefinitionModel.h"

#include "css/DefinitionComposer.h"
#include "css/DefinitionParser.h"

namespace corvanel {

void StyleDefinitionModel::Initalise()
{
    m_values.clear();
}

void StyleDefinitionModel::SetStyleText(const QString &definition)
{
    ParseDefinition(m_values, definition);
}

QString StyleDefinitionModel::StyleText() const
{
    return ComposeDefinition(m_values, Flag_FormatStyle);
}

QString StyleDefinitionModel::Font_Name() const
{
    return m_values.fonts.join(QLatin1String(", "));
}

bool StyleDefinitionModel::HoldsAnyValue() const
{
    // Composing on a copy tells exactly whether anything would be written, without normalising the
    // record the editor shows.
    StyleValues copy = m_values;
    return !ComposeDefinition(copy, Flag_FormatStyle).isEmpty();
}

} // namespace corvanel
