#include "platform/ModalRunner.h"

#include <QDialog>
#include <QPointer>

namespace corvanel {

namespace {

ModalHandler &handler()
{
    static ModalHandler installed;
    return installed;
}

} // namespace

int RunModal(QDialog &dialog)
{
    const ModalHandler &act = handler();
    if (!act)
        return dialog.exec();

    // Shown as the real loop would show it, so that its show-time set-up runs; the dialog may delete
    // itself on closing.
    QPointer<QDialog> guard(&dialog);
    dialog.show();
    const int result = act(dialog);
    if (guard && guard->isVisible())
        guard->hide();
    return result;
}

ModalHandler SetModalHandler(ModalHandler replacement)
{
    ModalHandler previous = std::move(handler());
    handler() = std::move(replacement);
    return previous;
}

} // namespace corvanel
