#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace corvanel {

class colSettings;

// The options dialog: the two file extensions, the layout in which definitions are written and the
// hidden placeholder entry. It changes the settings in memory; they reach the store when the host
// window closes. Created anew each time it is shown.
class frmOptions : public QDialog {
    Q_OBJECT

public:
    explicit frmOptions(colSettings &settings, QWidget *parent = nullptr);

    // Changes the four settings from the controls and keeps the dialog open.
    void Apply();
    // Shows the page of tab `index` and disables the others.
    void ShowPage(int index);
    int CurrentPage() const;
    // The selected layout number as text, as Apply stores it.
    QString FormatTag() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void loadSettings();
    void selectNextTab();
    void normalise(QComboBox *box);
    bool isCtrlTab(const QKeyEvent *event) const;

    colSettings &m_settings;
    bool m_centred = false;

    QTabBar *tbsOptions = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *picOptions[3] = {};
    QComboBox *cboWebExtensions = nullptr;
    QComboBox *cboCSSFile = nullptr;
    QLineEdit *txtSSTemplate = nullptr;
    QPushButton *cmdSSTemplate = nullptr;
    QLineEdit *txtWebFile = nullptr;
    QPushButton *cmdWebTemplate = nullptr;
    QGroupBox *fraFormat = nullptr;
    QButtonGroup *m_formatGroup = nullptr;
    QRadioButton *optFileFormat[3] = {};
    QCheckBox *chkHiddenStyle = nullptr;
    QCheckBox *chkReopenSession = nullptr;
    QCheckBox *chkNewStyleBlock = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;
};

} // namespace corvanel
