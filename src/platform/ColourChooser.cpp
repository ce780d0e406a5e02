#include "platform/ColourChooser.h"

#include "platform/ModalRunner.h"

#include <QColorDialog>

namespace corvanel {

namespace {

class DialogColourChooser final : public ColourChooser {
public:
    std::optional<QColor> choose(const QColor &initial, QWidget *owner) override
    {
        QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::black), owner);
        if (RunModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
            return std::nullopt;
        return dialog.selectedColor();
    }
};

DialogColourChooser g_dialogChooser;
ColourChooser *g_chooser = &g_dialogChooser;

} // namespace

ColourChooser &InstalledColourChooser()
{
    return *g_chooser;
}

ColourChooser *SetColourChooser(ColourChooser *chooser)
{
    ColourChooser *previous = g_chooser == &g_dialogChooser ? nullptr : g_chooser;
    g_chooser = chooser ? chooser : &g_dialogChooser;
    return previous;
}

std::optional<QColor> ChooseColour(const QColor &initial, QWidget *owner)
{
    return InstalledColourChooser().choose(initial, owner);
}

} // namespace corvanel
