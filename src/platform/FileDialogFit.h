#pragma once

namespace platform {

// Qt's own file dialog opens with columns sized for short English texts: French headings,
// dates, sizes and types are cut. Once this is called, every file dialog of the program, those
// it opens and those Qt opens for itself (the print dialog's "…"), fits its columns to their
// contents whenever it shows a folder, and grows to show them whole.
void fitFileDialogs();

}  // namespace platform
