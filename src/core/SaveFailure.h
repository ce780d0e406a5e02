#pragma once

#include "core/IoError.h"

namespace corvanel {

// Tells the user that a document could not be saved: the beep, then "The file could not be saved:",
// a line break and the reason, titled "Error" with the critical icon.
void ReportSaveFailure(const IoError &error);

} // namespace corvanel
