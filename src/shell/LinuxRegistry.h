#pragma once

#include "core/Registry.h"

#include <QStringList>

namespace corvanel {

// The registry as Corvanel sees it on Linux, where there is none: it holds one value, the path of
// the system information viewer under the key where that viewer is recorded, when one of the known
// viewers is installed.
class LinuxRegistry : public MemoryRegistry {
public:
    // Looks for the viewer in `folders`, or on PATH when `folders` is empty.
    explicit LinuxRegistry(const QStringList &folders = {});

    // The first of hardinfo, kinfocenter and gnome-system-monitor found; empty when none is.
    static QString FindSysInfoViewer(const QStringList &folders = {});
};

} // namespace corvanel
