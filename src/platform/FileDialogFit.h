#pragma once

namespace platform {

// Qt's own file dialog opens with columns sized for short English texts: French headings,
// dates, sizes and types are cut. Once this is called, every file dialog of the program, those
// it opens and those Qt opens for itself (the print dialog's "…"), sizes its detail columns to
// their contents with the names taking the rest, and widens once, within its screen, to show
// the folder it opens on whole. Call once, after the QApplication exists.
void fitFileDialogs();

}  // namespace platform
