#pragma once

#include "core/TextChange.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace corvanel {

// The change a text box reported (RichTextBox::textEditedByUser) as a change of the text it showed
// before: removedUnits counts the characters of that text from position on, a CR LF line break
// counting as one. Both are clamped to the text.
TextChange TextChangeFromBox(const QString &textBefore, qsizetype position, qsizetype removedUnits,
                             const QString &inserted);

// A change of a document's text as one step of its history. `apply` puts a change into the
// document (which tells its views); the command calls it with the change on redo and with the
// inverse on undo. A command made for a change that is already in the document (the user typed
// it) skips its first redo. Typing merges: one character after another, or one deleted after
// another, is a single step until a line break, a jump of the caret or another command.
class TextChangeCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const TextChange &)>;

    TextChangeCommand(const QString &text, Apply apply, TextChange change, bool alreadyApplied,
                      QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const TextChange &change() const { return m_change; }

private:
    Apply m_apply;
    TextChange m_change;
    bool m_skipRedo;
    bool m_merges;
};

} // namespace corvanel
