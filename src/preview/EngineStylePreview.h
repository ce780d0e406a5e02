#pragma once

#include "css/StyleValues.h"

#include <QString>
#include <QWidget>

namespace corvanel {

class PagePreview;

// The entry editor's sample drawn by the browser engine: a heading and a paragraph carrying every
// declaration of the record being edited, as a browser draws them (what Qt's rich text cannot draw
// included). The engine's view is made when the strip is first shown, that is when the editor is
// opened; the page's scripts never run and nothing is fetched from the network. Relative addresses
// (a background picture) are read from the folder of the style sheet being edited.
class EngineStylePreview : public QWidget {
    Q_OBJECT

public:
    explicit EngineStylePreview(QWidget *parent = nullptr);

    // Draws the record; nothing when it would draw the same again. sheetFile is the style sheet's
    // path (may be empty).
    void showValues(const StyleValues &values, const QString &sheetFile);
    // The declarations the sample carries now.
    const QString &declarations() const { return m_declarations; }
    PagePreview *preview() const { return m_preview; }

private:
    PagePreview *m_preview = nullptr;
    QString m_declarations;
    QString m_path;
    bool m_drawn = false;
};

} // namespace corvanel
