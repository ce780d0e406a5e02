#pragma once

#include "ui/DocumentWindow.h"

#include <QRect>
#include <QString>

#include <vector>

namespace corvanel {

class SettingsStore;
class frmHost;

// The documents open at the last normal exit and their windows' layout in the document area, kept
// in the settings store under Corvanel's application name, section "Last session": "Count", and for
// each window n from 1 "File<n>", "Kind<n>" (1 style sheet, 2 page), "Geometry<n>" ("x,y,width,height")
// and "State<n>" ("normal", "maximized" or "minimized"), and "Active" (the number of the active one).
// Documents never saved have no file to reopen and are not kept.
struct SessionLayout {
    struct Window {
        QString path;
        DocumentKind kind = DocumentKind::StyleSheet;
        QRect geometry;
        QString state = QStringLiteral("normal");
    };
    std::vector<Window> windows; // in the order they were opened
    int active = 0; // 1-based; 0 for none

    static QString Section() { return QStringLiteral("Last session"); }

    // The host's documents with files, as they stand now.
    static SessionLayout Capture(const frmHost &host);
    void Store(SettingsStore &store) const;
    static SessionLayout Load(SettingsStore &store);
    // Opens each file that still exists in its window's place, then brings the active one to the
    // front. Files that are gone are passed over.
    void Reopen(frmHost &host) const;
};

} // namespace corvanel
