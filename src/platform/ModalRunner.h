#pragma once

#include <functional>

class QDialog;

namespace corvanel {

// Acts on a dialog in place of a modal event loop and returns the dialog's result code.
using ModalHandler = std::function<int(QDialog &)>;

// Shows a dialog modally and returns its result (QDialog::Accepted or QDialog::Rejected). Every modal
// dialog of Corvanel is shown through here. With a handler installed the dialog is shown without an
// event loop, the handler acts on it (fills fields, presses OK or Cancel), the dialog is hidden again
// if the handler left it open, and the handler's return value is the result.
int RunModal(QDialog &dialog);

// Installs a handler; an empty one restores the real modal loop. Returns the previous handler.
ModalHandler SetModalHandler(ModalHandler handler);

// Installs a modal handler for the lifetime of the guard (tests).
class ScopedModalHandler {
public:
    explicit ScopedModalHandler(ModalHandler handler) : m_previous(SetModalHandler(std::move(handler))) { }
    ~ScopedModalHandler() { SetModalHandler(std::move(m_previous)); }
    ScopedModalHandler(const ScopedModalHandler &) = delete;
    ScopedModalHandler &operator=(const ScopedModalHandler &) = delete;

private:
    ModalHandler m_previous;
};

} // namespace corvanel
