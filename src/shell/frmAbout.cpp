#include "shell/frmAbout.h"

#include "platform/Twips.h"
#include "shell/AppVersion.h"
#include "shell/Logo.h"
#include "shell/SysInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanel {

frmAbout::frmAbout(QWidget *parent, std::function<void()> startSysInfo)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_startSysInfo(startSysInfo ? std::move(startSysInfo)
                                  : std::function<void()>([] { SysInfo::StartSysInfo(); }))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About %1").arg(AppVersion::ProductName()));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setScaledContents(true);
    const int logo = TwipsToPixelsX(720);
    Image1->setFixedSize(logo, logo);
    Image1->setPixmap(CorvanelLogo(logo * 2));

    lblTitle = new QLabel(AppVersion::ProductName(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title(QStringLiteral("MS Sans Serif"));
    title.setStyleHint(QFont::SansSerif);
    title.setPointSizeF(13.5);
    title.setBold(true);
    lblTitle->setFont(title);

    lblVersion = new QLabel(AppVersion::VersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(tr("Style sheet editor for Windows 95 / NT 4.0"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);

    // The etched line across the box.
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(tr("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { m_startSysInfo(); });
    const int buttonWidth = qMax(cmdOK->sizeHint().width(), cmdSysInfo->sizeHint().width());
    cmdOK->setMinimumWidth(buttonWidth);
    cmdSysInfo->setMinimumWidth(buttonWidth);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(6);
    texts->addWidget(lblDescription);
    texts->addStretch();

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    const QSize twips(TwipsToPixelsX(5730), TwipsToPixelsY(3270));
    setFixedSize(twips.expandedTo(layout->sizeHint()));
}

QString frmAbout::VersionText() const
{
    return lblVersion->text();
}

QString frmAbout::DescriptionText() const
{
    return lblDescription->text();
}

} // namespace corvanel
