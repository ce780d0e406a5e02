#pragma once

#include "css/StyleValues.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTextBrowser;
class QTextDocument;

namespace corvanel {

// The strip below the style entry editor's pages: a read-only sample of the style being edited and,
// under it in small text, the set properties the sample cannot show.
class StylePreviewPane : public QWidget {
    Q_OBJECT

public:
    explicit StylePreviewPane(QWidget *parent = nullptr);

    // Draws the sample for the record; does nothing when it would draw the same again.
    void showValues(const StyleValues &values);

    const QTextDocument *document() const;
    // The whole note, also when the label has to shorten it.
    QString noteText() const { return m_note; }
    QString shownNoteText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitNote();

    QTextBrowser *m_sample = nullptr;
    QLabel *m_noteLabel = nullptr;
    QString m_html;
    QStringList m_unshown;
    QString m_note;
};

} // namespace corvanel
