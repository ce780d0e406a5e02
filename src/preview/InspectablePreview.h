#pragma once

#include "css/colStyles.h"
#include "html/InspectQuery.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace corvanel {

class PagePreview;
class PreviewSources;
class colSettings;

// A page preview with an Inspect button: while it is pressed, a click on the page picks the element
// under the pointer instead of acting on it. The preview then tells which start tag of the page text
// made the element (tagInspected) and lists, in a small panel under the page, the entries of the
// open style sheets the page uses whose selectors the engine finds to match the element, the one
// that wins first; choosing one (Enter or a double click) asks for it to be opened (entryChosen).
//
// The page is shown through SetPage, which gives the engine a copy whose start tags carry their
// offsets in the text (InspectTarget); the text itself is never changed.
class InspectablePreview : public QWidget {
    Q_OBJECT

public:
    // An open style sheet: its file and its entries as they stand now.
    struct OpenSheet {
        QString path;
        colStyles entries;
    };
    using SheetsProvider = std::function<std::vector<OpenSheet>()>;

    // settings and sources as for PagePreview.
    InspectablePreview(colSettings *settings, PreviewSources *sources, QWidget *parent = nullptr);
    ~InspectablePreview() override;

    PagePreview *preview() const { return m_preview; }
    // The row above the page, where the Inspect button stands; a window may add its own commands.
    QHBoxLayout *commandRow() const { return m_commandRow; }

    // The page's text and the path of its file, as PagePreview::SetPage takes them.
    void SetPage(const QString &html, const QString &filePath);
    // The text last given to SetPage.
    const QString &PageText() const { return m_pageText; }

    // The open style sheets that inspecting looks at, asked for at every inspection.
    void SetSheetsProvider(SheetsProvider provider) { m_sheets = std::move(provider); }

    bool Inspecting() const;
    void SetInspecting(bool on);
    // Inspects the element at a point of the engine's view, as a click there does while Inspect is
    // pressed; the answer comes later (inspected).
    void InspectAt(const QPoint &viewPoint);

    // The entries listed by the last inspection, in their order.
    struct Listed {
        QString path;
        qsizetype entry = 0;
        QString name;
    };
    const std::vector<Listed> &ListedEntries() const { return m_listed; }

    QToolButton *btnInspect = nullptr;
    QLabel *lblMatches = nullptr;
    QListWidget *lstMatches = nullptr;

signals:
    // The element inspected was made by the start tag at offset in the page text; -1 when it has
    // none (the page's text names no tag for it).
    void tagInspected(qsizetype offset);
    // An inspection finished and the panel shows its entries.
    void inspected();
    // The user chose an entry of the list: the sheet's file, the entry's index and its name then.
    void entryChosen(const QString &path, qsizetype entry, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchView();
    void watchSurface(QWidget *surface);
    void inspectingToggled(bool on);
    void answered(const InspectQuery &query, const std::vector<QString> &paths, const QVariant &result);
    void showAnswer(const InspectQuery::Answer &answer);
    void chooseItem(QListWidgetItem *item);

    PagePreview *m_preview = nullptr;
    QWidget *m_panel = nullptr;
    QHBoxLayout *m_commandRow = nullptr;
    QWidget *m_watched = nullptr; // the engine's widget that takes the mouse
    QString m_pageText;
    SheetsProvider m_sheets;
    std::vector<Listed> m_listed;
    bool m_pressed = false; // a press of the left button inside the page while inspecting
};

} // namespace corvanel
