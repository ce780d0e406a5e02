#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvanel {

// The Meta tag properties dialog: whether a META element carries HTTP-EQUIV or NAME, that
// attribute's value and its content. One dialog serves every use (MetaTagProperties()); it is hidden
// between uses, and the attribute type chosen last survives Initalise.
class frmMetaTagProperties : public QDialog {
    Q_OBJECT

public:
    explicit frmMetaTagProperties(QWidget *parent = nullptr);
    ~frmMetaTagProperties() override;

    // Empties the content and both value boxes; the selected option stays.
    void Initalise();

    // "HTTP-EQUIV=" or "NAME=" by the selected option. Writing exactly one of those two selects its
    // option (any other text changes nothing), then enables the matching value list.
    QString MetaType() const;
    void SetMetaType(const QString &type);
    // The text of the value list of the selected option.
    QString MetaVal() const;
    void SetMetaVal(const QString &value);
    QString MetaContent() const;
    void SetMetaContent(const QString &content);

    bool Result() const { return m_result; }
    bool ClosedByCloseBox() const { return m_closedByCloseBox; }

    // cboHTTP is enabled exactly when Option1 is selected, cboName exactly when Option2 is.
    void EnableValueLists();

    QGroupBox *fraAttributeType = nullptr;
    QRadioButton *Option1 = nullptr; // HTTP-Equiv
    QComboBox *cboHTTP = nullptr;
    QRadioButton *Option2 = nullptr; // Name
    QComboBox *cboName = nullptr;
    QLineEdit *txtContent = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_result = false;
    bool m_closedByCloseBox = false;
};

// The one Meta tag properties dialog, loaded on first use. After a use that ended with the close box
// the next call gives a fresh dialog.
frmMetaTagProperties &MetaTagProperties();

} // namespace corvanel
