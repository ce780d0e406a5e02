#pragma once

#include <QColor>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace corvanel {

// The colour chooser. The installed one by default is the desktop's colour dialog, shown through
// RunModal; tests install their own.
class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // The colour the user chose, starting from initial; nothing when the user cancelled.
    virtual std::optional<QColor> choose(const QColor &initial, QWidget *owner) = 0;
};

// The installed chooser.
ColourChooser &InstalledColourChooser();
// Installs a chooser (not owned); nullptr restores the colour dialog. Returns the previous one
// (nullptr when it was the colour dialog).
ColourChooser *SetColourChooser(ColourChooser *chooser);
// Asks the installed chooser.
std::optional<QColor> ChooseColour(const QColor &initial, QWidget *owner = nullptr);

// Installs a chooser, or a function that answers in its place, for the lifetime of the guard (tests).
class ScopedColourChooser {
public:
    using Function = std::function<std::optional<QColor>(const QColor &initial, QWidget *owner)>;

    explicit ScopedColourChooser(ColourChooser *chooser) : m_previous(SetColourChooser(chooser)) { }
    explicit ScopedColourChooser(Function function)
        : m_function(std::make_unique<FunctionChooser>(std::move(function))),
          m_previous(SetColourChooser(m_function.get()))
    {
    }
    ~ScopedColourChooser() { SetColourChooser(m_previous); }
    ScopedColourChooser(const ScopedColourChooser &) = delete;
    ScopedColourChooser &operator=(const ScopedColourChooser &) = delete;

private:
    class FunctionChooser final : public ColourChooser {
    public:
        explicit FunctionChooser(Function function) : m_function(std::move(function)) { }
        std::optional<QColor> choose(const QColor &initial, QWidget *owner) override
        {
            return m_function(initial, owner);
        }

    private:
        Function m_function;
    };

    std::unique_ptr<FunctionChooser> m_function;
    ColourChooser *m_previous;
};

} // namespace corvanel
