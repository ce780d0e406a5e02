#include "preview/EngineStylePreview.h"

#include "css/DefinitionComposer.h"
#include "html/StyleSamplePage.h"
#include "preview/PagePreview.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace corvanel {

EngineStylePreview::EngineStylePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picEngineStylePreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No settings: remote content and scripts stay off, whatever the page previews allow.
    m_preview = new PagePreview(nullptr, nullptr, this);
    m_preview->SetOptionsShown(false);
    m_preview->setAccessibleName(tr("Sample of the style"));
    // Shown once it has a page, so that the engine's first load is the sample.
    m_preview->hide();
    layout->addWidget(m_preview);
}

void EngineStylePreview::showValues(const StyleValues &values, const QString &sheetFile)
{
    // The bare body of the definition, composed from a copy: composing normalises what it writes.
    StyleValues copy = values;
    QString declarations = ComposeDefinition(copy, 0).trimmed();
    const QString path = QDir(sheetFile.isEmpty() ? QDir::homePath() : QFileInfo(sheetFile).absolutePath())
                             .filePath(QStringLiteral("corvanel-style-sample.html"));
    if (m_drawn && declarations == m_declarations && path == m_path)
        return;
    m_drawn = true;
    m_declarations = declarations;
    m_path = path;
    m_preview->SetPage(StyleSamplePage(declarations), path);
    if (m_preview->isHidden())
        m_preview->show();
}

} // namespace corvanel
