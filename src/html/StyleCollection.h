#pragma once

#include "html/StyleLookup.h"
#include "html/StyleSheetEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvanel {

// The styles an HTML page can use: the style sheets it links to and its own STYLE block, read from
// disk, and the distinct style names they define. One per HTML document window.
class StyleCollection : public StyleLookup {
public:
    // The loader reads one style sheet file; the default is LoadStyleSheetEntries.
    explicit StyleCollection(StyleSheetLoader loader = LoadStyleSheetEntries);

    // Rebuilds the paths from the page text, then, when at least one path was found, loads the
    // sheets and collects their names. When none is found the earlier sheets and names stay.
    // pageFileName is the page's full path (empty for a page never saved).
    void ExamineStyles(const QString &pageText, const QString &pageFileName);

    // The style sheet files found by the last ExamineStyles, in page order, in the platform's
    // separators: every linked style sheet, then the page itself when it holds a STYLE block.
    const QStringList &StyleSheetPaths() const { return m_paths; }

    // Reads every path of StyleSheetPaths whose file exists; missing files are skipped silently.
    void LoadStyleSheets();
    // The distinct style names (exact comparison) of the loaded sheets, in order of first appearance.
    void CollectStyleNames();

    qsizetype StyleCount() const override { return m_names.size(); }
    QString StyleName(qsizetype index) const override;
    QString StyleDefinition(const QString &name) const override;

    // True once style names have been collected at least once (an empty result included).
    bool StyleNamesCollected() const { return m_collected; }
    const QStringList &StyleNames() const { return m_names; }

private:
    struct LoadedSheet {
        QString path;
        std::vector<StyleSheetEntry> entries;
        QHash<QString, std::size_t> firstByUpperName; // the first entry of each name, case ignored
    };

    StyleSheetLoader m_loader;
    QStringList m_paths;
    std::vector<LoadedSheet> m_sheets;
    QStringList m_names;
    bool m_collected = false;
};

} // namespace corvanel
