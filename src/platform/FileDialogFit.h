#pragma once

class QFileDialog;

namespace platform {

// Qt's own file dialog opens with columns sized for short English texts: French headings, dates,
// sizes and types are cut. Called as a dialog shows, it sizes the dialog's detail columns to their
// contents with the names taking the rest, and widens the dialog once, within its screen, to show
// the folder it opens on whole.
void fitFileDialog(QFileDialog* dialog);

}  // namespace platform
