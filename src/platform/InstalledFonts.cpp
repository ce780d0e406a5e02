#include "platform/InstalledFonts.h"

#include <QFontDatabase>

namespace corvanel {

QStringList InstalledFonts()
{
    QStringList families;
    const QStringList all = QFontDatabase::families();
    for (const QString &family : all) {
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    }
    return families;
}

} // namespace corvanel
