/*
 * Turns an edit reported by a text box into a change counted in QString units and keeps it as a
 * step of the undo history. TextChangeFromBox copies the removed text out of the text before the
 * edit, which is what later lets undo() build the inverse.
 */
#include "document/TextChange.h"

#include <algorithm>

namespace corvanel {

namespace {

constexpr int TypingId = 0x7e47;

bool isSingleTyping(const TextChange &c)
{
    const bool oneInserted = c.removed.isEmpty() && c.inserted.size() == 1;
    const bool oneRemoved = c.inserted.isEmpty() && c.removed.size() == 1;
    if (!oneInserted && !oneRemoved)
        return false;
    const QChar ch = oneInserted ? c.inserted.at(0) : c.removed.at(0);
    return ch != QLatin1Char('\r') && ch != QLatin1Char('\n');
}

} // namespace

TextChange TextChangeFromBox(const QString &textBefore, qsizetype position, qsizetype removedUnits,
                             const QString &inserted)
{
    const qsizetype size = textBefore.size();
    position = std::clamp<qsizetype>(position, 0, size);
    qsizetype end = position;
    for (qsizetype unit = 0; unit < removedUnits && end < size; ++unit) {
        // In "a\r\nb" at position 1, one removed unit moves end from 1 to 3, so the pair is never
        // split.
        if (textBefore.at(end) == QLatin1Char('\r') && end + 1 < size
            && textBefore.at(end + 1) == QLatin1Char('\n'))
            end += 2;
        else
            ++end;
    }
    return { position, textBefore.mid(position, end - position), inserted };
}

// m_merges must test m_change, since the parameter has been moved from by then; this needs
// m_change declared before m_merges.
TextChangeCommand::TextChangeCommand(const QString &text, Apply apply, TextChange change, bool alreadyApplied,
                                     QUndoCommand *parent)
    : QUndoCommand(text, parent),
      m_apply(std::move(apply)),
      m_change(std::move(change)),
      m_skipRedo(alreadyApplied),
      m_merges(alreadyApplied && isSingleTyping(m_change))
{
}

void TextChangeCommand::redo()
{
    // QUndoStack::push() calls redo() at once; this flag swallows that one call, or the typed text
    // would go in twice.
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    m_apply(m_change);
}

void TextChangeCommand::undo()
{
    m_apply(m_change.inverse());
}

int TextChangeCommand::id() const
{
    return m_merges ? TypingId : -1;
}

bool TextChangeCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != TypingId)
        return false;
    const TextChange &next = static_cast<const TextChangeCommand *>(other)->m_change;
    TextChange &mine = m_change;
    if (mine.removed.isEmpty() && next.removed.isEmpty()
        && next.position == mine.position + mine.inserted.size()) { // typing on
        mine.inserted += next.inserted;
        return true;
    }
    if (mine.inserted.isEmpty() && next.inserted.isEmpty()) {
        // After "c" went at 2, "b" goes at 1: 1 + 1 == 2, so the step becomes "bc" removed at 1.
        if (next.position + next.removed.size() == mine.position) { // Backspace
            mine.position = next.position;
            mine.removed.prepend(next.removed);
            return true;
        }
        if (next.position == mine.position) { // Delete
            mine.removed += next.removed;
            return true;
        }
    }
    return false;
}

} // namespace corvanel
