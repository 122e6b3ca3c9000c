#pragma once

#include <QString>

namespace platform {

// The one Helvetica-metric family that draws the program, on screen as on paper: the fixed
// layouts were drawn for its widths, so no desktop's font may take its place.
const QString& programFontFamily();

// Makes that family, at the default 12 pixels, the application's font for every window and
// standard dialog, whatever the desktop sets. Call once the QApplication exists, before any
// window. False when fontconfig does not have the family (the layouts then run wider).
bool installProgramFont();

}  // namespace platform
