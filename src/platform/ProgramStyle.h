#pragma once

namespace platform {

// The platform's own style, with one change: a push button that has the keyboard focus shows it
// plainly, with a ring in the selection colour, so that a user typing on sees which button Space
// would press. Covers every push button, the standard dialogs' included. Call once the
// QApplication exists, before any window.
void installProgramStyle();

}  // namespace platform
