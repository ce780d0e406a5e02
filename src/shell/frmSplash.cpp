/*
 * Builds the start-up window in its constructor alone: a raised frame with the logo at the left
 * and three right-aligned text lines beside it, sized from measurements in twips.
 */
#include "shell/frmSplash.h"

#include "platform/Twips.h"
#include "platform/WindowHelpers.h"
#include "shell/AppVersion.h"
#include "shell/Logo.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanel {

namespace {

// The style hint makes Qt pick another sans-serif face where Arial is not installed. Sizes such as
// 32.25 need setPointSizeF, since setPointSize takes whole points only.
QFont arialBold(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(AppVersion::ProductName());

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);

    imgLogo = new QLabel(frame);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(CorvanelLogo(TwipsToPixelsX(1800)));

    lblProductName = new QLabel(AppVersion::ProductName(), frame);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblProductName->setFont(arialBold(32.25));
    // A copy of the palette is changed and set back, so only this label turns navy.
    QPalette blue = lblProductName->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblProductName->setPalette(blue);

    lblPlatform = new QLabel(tr("Windows 95 / NT 4.0"), frame);
    lblPlatform->setObjectName(QStringLiteral("lblPlatform"));
    lblPlatform->setFont(arialBold(15.75));

    lblVersion = new QLabel(frame);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(arialBold(12));
    lblVersion->setText(AppVersion::VersionText());

    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(24);
    // The logo spans all three rows, which keeps it centred beside the text lines.
    grid->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignCenter);
    grid->addWidget(lblProductName, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(lblPlatform, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblVersion, 2, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    // At 15 twips to the pixel this is 495 by 229 pixels. expandedTo takes the larger width and
    // height, so wider fonts enlarge the window instead of being cut off. The layout must be
    // filled before sizeHint is asked, and the size fixed before CentreForm runs.
    const QSize twips(TwipsToPixelsX(7425), TwipsToPixelsY(3435));
    setFixedSize(twips.expandedTo(layout->sizeHint()));
    CentreForm(this);
}

QString frmSplash::VersionText() const
{
    return lblVersion->text();
}

} // namespace corvanel
