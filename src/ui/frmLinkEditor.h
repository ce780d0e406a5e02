#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace corvanel {

// The Link properties dialog: the relationship, reference, type and title of one LINK element, with
// a file browser that makes the chosen file a reference relative to the page. One dialog serves
// every use (LinkEditor()); it is hidden between uses and keeps what was typed last until the next
// Initialise.
class frmLinkEditor : public QDialog {
    Q_OBJECT

public:
    explicit frmLinkEditor(QWidget *parent = nullptr);
    ~frmLinkEditor() override;

    // Result false, the four texts empty, the dialog centred.
    void Initialise();

    // The page the link belongs to (empty for a page never saved).
    QString HtmlFileRef() const { return m_htmlFileRef; }
    void SetHtmlFileRef(const QString &path) { m_htmlFileRef = path; }
    // The file chooser's filter ("desc|pattern|..."); its first pair (the style sheets) is preselected.
    void SetDialogFilter(const QString &filter) { m_dialogFilter = filter; }

    QString REL() const;
    void SetREL(const QString &rel);
    QString HREF() const;
    void SetHREF(const QString &href);
    QString LinkType() const;
    void SetLinkType(const QString &type);
    QString Title() const;
    void SetTitle(const QString &title);

    bool Result() const { return m_result; }
    // True when the dialog was last closed with its window close box.
    bool ClosedByCloseBox() const { return m_closedByCloseBox; }

    // "...": a file for the reference.
    void Browse();

    QComboBox *cboRelationship = nullptr;
    QComboBox *cboType = nullptr;
    QLineEdit *txtHRef = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QLineEdit *txtTitle = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_htmlFileRef;
    QString m_dialogFilter;
    bool m_result = false;
    bool m_closedByCloseBox = false;
};

// The one Link properties dialog, loaded on first use. After a use that ended with the close box
// the next call gives a fresh dialog.
frmLinkEditor &LinkEditor();

} // namespace corvanel
