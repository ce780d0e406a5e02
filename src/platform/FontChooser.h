#pragma once

#include <QFont>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace corvanel {

// The font chooser. The installed one by default is the desktop's font dialog, shown through
// RunModal; tests install their own.
class FontChooser {
public:
    virtual ~FontChooser() = default;
    // The font the user chose, starting from initial; nothing when the user cancelled.
    virtual std::optional<QFont> choose(const QFont &initial, QWidget *owner) = 0;
};

// The installed chooser.
FontChooser &InstalledFontChooser();
// Installs a chooser (not owned); nullptr restores the font dialog. Returns the previous one
// (nullptr when it was the font dialog).
FontChooser *SetFontChooser(FontChooser *chooser);
// Asks the installed chooser.
std::optional<QFont> ChooseFont(const QFont &initial, QWidget *owner = nullptr);

// Installs a chooser, or a function that answers in its place, for the lifetime of the guard (tests).
class ScopedFontChooser {
public:
    using Function = std::function<std::optional<QFont>(const QFont &initial, QWidget *owner)>;

    explicit ScopedFontChooser(FontChooser *chooser) : m_previous(SetFontChooser(chooser)) { }
    explicit ScopedFontChooser(Function function)
        : m_function(std::make_unique<FunctionChooser>(std::move(function))),
          m_previous(SetFontChooser(m_function.get()))
    {
    }
    ~ScopedFontChooser() { SetFontChooser(m_previous); }
    ScopedFontChooser(const ScopedFontChooser &) = delete;
    ScopedFontChooser &operator=(const ScopedFontChooser &) = delete;

private:
    class FunctionChooser final : public FontChooser {
    public:
        explicit FunctionChooser(Function function) : m_function(std::move(function)) { }
        std::optional<QFont> choose(const QFont &initial, QWidget *owner) override
        {
            return m_function(initial, owner);
        }

    private:
        Function m_function;
    };

    std::unique_ptr<FunctionChooser> m_function;
    FontChooser *m_previous;
};

} // namespace corvanel
