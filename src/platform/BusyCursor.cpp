#include "platform/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace corvanel {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace corvanel
