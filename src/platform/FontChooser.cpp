#include "platform/FontChooser.h"

#include "platform/ModalRunner.h"

#include <QFontDialog>

namespace corvanel {

namespace {

class DialogFontChooser final : public FontChooser {
public:
    std::optional<QFont> choose(const QFont &initial, QWidget *owner) override
    {
        QFontDialog dialog(initial, owner);
        if (RunModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFont();
    }
};

DialogFontChooser g_dialogChooser;
FontChooser *g_chooser = &g_dialogChooser;

} // namespace

FontChooser &InstalledFontChooser()
{
    return *g_chooser;
}

FontChooser *SetFontChooser(FontChooser *chooser)
{
    FontChooser *previous = g_chooser == &g_dialogChooser ? nullptr : g_chooser;
    g_chooser = chooser ? chooser : &g_dialogChooser;
    return previous;
}

std::optional<QFont> ChooseFont(const QFont &initial, QWidget *owner)
{
    return InstalledFontChooser().choose(initial, owner);
}

} // namespace corvanel
