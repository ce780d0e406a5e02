#include "document/LinkedStyleSheet.h"

#include "core/UserPrompts.h"
#include "document/StyleSheetDocument.h"

#include <QCoreApplication>

namespace corvanel {

StyleSheetLoader LinkedStyleSheetLoader(colSettings *settings)
{
    return [settings](const QString &path, std::vector<StyleSheetEntry> &entries) {
        StyleSheetDocument sheet;
        sheet.setSettings(settings);
        if (const IoError error = sheet.load(path)) {
            Prompts().beep();
            Prompts().message(error.description,
                              QCoreApplication::translate("StyleSheetLoading", "Error # ")
                                  + QString::number(error.number),
                              PromptIcon::Critical, PromptButtons::Ok);
            return false;
        }
        const StyleSheetText &text = sheet.sheetText();
        entries.clear();
        entries.reserve(text.entries.size());
        for (qsizetype i = 0; i < qsizetype(text.entries.size()); ++i) {
            if (text.entries[std::size_t(i)].kind == SheetEntry::Unread)
                continue;
            const auto style = text.StyleOf(i);
            entries.push_back({ style->StyleName(), style->StyleText() });
        }
        return true;
    };
}

} // namespace corvanel
