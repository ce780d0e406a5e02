#include "css/DefinitionFormatter.h"

#include "css/DefinitionComposer.h"
#include "css/DefinitionParser.h"
#include "css/clsStyle.h"

namespace corvanel {

DefinitionFormatter DefinitionFormatter::Rewriting(Rewrite rewrite)
{
    DefinitionFormatter formatter;
    formatter.m_rewrite = std::move(rewrite);
    return formatter;
}

void DefinitionFormatter::Parse(const QString &definition, StyleValues &into) const
{
    into.clear();
    into.useFontListQuotes = options.useFontListQuotes;
    into.compositeBackground = options.compositeBackground;
    ParseDefinition(into, definition);
}

StyleValues DefinitionFormatter::Parse(const QString &definition) const
{
    StyleValues values;
    Parse(definition, values);
    return values;
}

QString DefinitionFormatter::Compose(StyleValues values) const
{
    values.useFontListQuotes = options.useFontListQuotes;
    values.compositeBackground = options.compositeBackground;
    return ComposeDefinition(values, layout);
}

QString DefinitionFormatter::Format(const QString &definition) const
{
    if (m_rewrite)
        return m_rewrite(definition);
    // A block that holds statements ("{ @layer reset; }") has nothing the catalogue reads: it is
    // kept as read, as every nested block is.
    if (clsStyle::DefinitionHoldsStatements(definition))
        return definition;
    // One record a thread, reused from definition to definition: its buffers keep their room, and
    // a whole style sheet is written without a new allocation for every entry.
    thread_local StyleValues scratch;
    Parse(definition, scratch);
    return ComposeDefinition(scratch, layout);
}

} // namespace corvanel
