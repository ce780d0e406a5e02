#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace corvanel {

// The about box: name, version and description, with OK and "&System Info...".
class frmAbout : public QDialog {
    Q_OBJECT

public:
    // `startSysInfo` is what "&System Info..." does; by default SysInfo::StartSysInfo().
    explicit frmAbout(QWidget *parent = nullptr, std::function<void()> startSysInfo = {});

    QString VersionText() const;
    QString DescriptionText() const;

private:
    std::function<void()> m_startSysInfo;

    QLabel *Image1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};

} // namespace corvanel
