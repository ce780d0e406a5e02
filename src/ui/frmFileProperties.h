#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;

namespace corvanel {

// The style sheet properties dialog: the type and title of the style sheet's header, and how many
// styles the list holds. Use: Intialise, SetStyleHeader, show modally, and read StyleHeader only
// when Result is true.
class frmFileProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmFileProperties(QWidget *parent = nullptr);

    // Clears both combo boxes and shows the number of styles in the statistics line.
    void Intialise(qsizetype styleCount);
    // The header composed from the two combo boxes: <style type="..." title="...">
    QString StyleHeader() const;
    // Reads the type and title of a header into the two combo boxes.
    void SetStyleHeader(const QString &header);
    // True when the dialog was last closed with "&Ok".
    bool Result() const { return m_result; }

    void done(int r) override;

private:
    void tabClicked();
    void okClicked();

    QTabBar *TabStrip1;
    QFrame *page;
    QWidget *picHeader;
    QComboBox *cboType;
    QComboBox *cboTitle;
    QLabel *lblStats;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    bool m_result = false;
};

} // namespace corvanel
