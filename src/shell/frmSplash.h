#pragma once

#include <QWidget>

class QLabel;

namespace corvanel {

// The window shown while Corvanel starts: logo, name, platform line and version, without caption.
class frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);

    QString VersionText() const;

private:
    QLabel *imgLogo = nullptr;
    QLabel *lblProductName = nullptr;
    QLabel *lblPlatform = nullptr;
    QLabel *lblVersion = nullptr;
};

} // namespace corvanel
