#pragma once

#include "html/SelectStyleModel.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvanel {

class HtmlDocument;

// The Select Style dialog: picks the class for a tag (Select style) or for a new SPAN element
// (Insert Style) among the style names of a page, shows the tag's current class and previews the
// definition of the chosen one. It changes nothing itself: the HTML window sends the choice to the
// page as one step of its history.
class frmSelectStyle : public QDialog {
    Q_OBJECT

public:
    // page is the page whose styles are offered.
    explicit frmSelectStyle(const HtmlDocument &page, QWidget *parent = nullptr);
    ~frmSelectStyle() override;

    void SetTag(const QString &tag) { m_model.SetTag(tag); }
    QString Tag() const { return m_model.Tag(); }

    // Fills lblTagData, the style box and the previews for Tag from the page's style names.
    void BuildTagList();

    // The style box's text: the chosen style; a notice may be put there before BuildTagList.
    QString StyleText() const;
    void SetStyleText(const QString &text);

    // True when the dialog was last closed with OK.
    bool Result() const { return m_result; }
    // True when the dialog was last closed with its window close box (the caller discards it).
    bool ClosedByCloseBox() const { return m_closedByCloseBox; }

    // Shows the preview of the style box's text.
    void ShowPreview();
    QString PreviewText() const;

    const SelectStyleModel &Model() const { return m_model; }

    QLabel *lblTagData = nullptr;
    QComboBox *cboStyles = nullptr;
    QGroupBox *fraStyleDefinition = nullptr;
    QPlainTextEdit *txtStylePreview = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void reject() override; // Cancel, Escape and the close box

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClicked();
    void showModel();
    void setPreview(const QString &text);

    const HtmlDocument &m_page;
    SelectStyleModel m_model;
    bool m_result = false;
    bool m_closedByCloseBox = false;
};

} // namespace corvanel
