#include "document/LinkedStyleSheet.h"

#include "document/StyleSheetDocument.h"

namespace corvanel {

StyleSheetLoader LinkedStyleSheetLoader(colSettings *settings)
{
    return [settings](const QString &path, std::vector<StyleSheetEntry> &entries) {
        StyleSheetDocument sheet;
        sheet.setSettings(settings);
        if (const IoError error = sheet.load(path)) {
            ReportStyleSheetReadFailure(error);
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
