#pragma once

namespace platform {

// Once this is called, every file dialog of the program, those it opens and those Qt opens for
// itself (the print dialog's "…"), is Qt's own, judges each file by its name alone
// (NameOnlyIconProvider), so that it opens none, and fits its columns to their texts
// (fitFileDialog). So does every other list of files that Qt keeps in a window of the program (the
// names that the print dialog's file field proposes). Call once, after the QApplication exists and
// before any dialog.
void setUpFileDialogs();

}  // namespace platform
