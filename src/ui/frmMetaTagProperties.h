#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvanel {

// The Meta tag properties dialog: whether a META element carries HTTP-EQUIV, NAME or CHARSET, that
// attribute's value and its content. A row of another type read from the page (such as
// "PROPERTY=" of an og:title) shows a fourth option named after its attribute, so that Edit keeps
// it. One dialog serves every use (MetaTagProperties()); it is hidden between uses, and the
// attribute type chosen last survives Initalise (the fourth option gives way to HTTP-Equiv).
class frmMetaTagProperties : public QDialog {
    Q_OBJECT

public:
    explicit frmMetaTagProperties(QWidget *parent = nullptr);
    ~frmMetaTagProperties() override;

    // Empties the content and both value boxes; the selected option stays.
    void Initalise();

    // "HTTP-EQUIV=", "NAME=", "CHARSET=" or the other row's type by the selected option. Writing
    // exactly one of the first three selects its option; another type in upper case ending in "="
    // ("PROPERTY=") shows and selects the fourth; any other text changes nothing. Then the
    // matching value list is enabled.
    QString MetaType() const;
    void SetMetaType(const QString &type);
    // The text of the value list of the selected option.
    QString MetaVal() const;
    void SetMetaVal(const QString &value);
    QString MetaContent() const;
    void SetMetaContent(const QString &content);

    bool Result() const { return m_result; }
    bool ClosedByCloseBox() const { return m_closedByCloseBox; }

    // Each value list is enabled exactly when its option is selected.
    void EnableValueLists();

    QGroupBox *fraAttributeType = nullptr;
    QRadioButton *Option1 = nullptr; // HTTP-Equiv
    QComboBox *cboHTTP = nullptr;
    QRadioButton *Option2 = nullptr; // Name
    QComboBox *cboName = nullptr;
    QRadioButton *optCharset = nullptr; // Charset
    QComboBox *cboCharset = nullptr;
    QRadioButton *optOther = nullptr; // the type of a row read from the page, shown only for it
    QComboBox *cboOther = nullptr;
    QLineEdit *txtContent = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QComboBox *selectedList() const;
    void fitSize();
    QString m_otherType; // the type optOther stands for
    bool m_result = false;
    bool m_closedByCloseBox = false;
};

// The one Meta tag properties dialog, loaded on first use. After a use that ended with the close box
// the next call gives a fresh dialog.
frmMetaTagProperties &MetaTagProperties();

} // namespace corvanel
