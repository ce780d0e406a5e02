#include "platform/WindowHelpers.h"

#include <QCoreApplication>

#include "core/UserPrompts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace corvanel {

namespace {

int centred(int outer, int inner)
{
    return static_cast<int>(std::lround(outer / 2.0 - inner / 2.0));
}

} // namespace

void CentreForm(QWidget *window)
{
    if (!window)
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + centred(area.width(), size.width()),
                 area.top() + centred(area.height(), size.height()));
}

void CentreWindow(QWidget *window)
{
    if (!window)
        return;
    QWidget *parent = window->parentWidget();
    if (window->isWindow() || !parent) {
        CentreForm(window);
        return;
    }
    window->move(centred(parent->width(), window->width()), centred(parent->height(), window->height()));
}

void NotDoneYet()
{
    Prompts().beep();
    Prompts().message(
        QCoreApplication::translate("WindowHelpers",
                                    "Not done yet - Let me know if you REALLY want this in the next release"),
        QCoreApplication::translate("WindowHelpers", "Unfinished feature"), PromptIcon::Information,
        PromptButtons::Ok);
}

} // namespace corvanel
