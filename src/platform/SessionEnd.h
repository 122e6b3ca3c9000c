#pragma once

#include <functional>

namespace platform {

// Turns the signals that end a session (SIGTERM at a logout or a shutdown, SIGHUP when the terminal
// goes, SIGINT for an interrupt) into a call of `onEnd` in the event loop, where the program may still
// act as it does when the user quits. Once only: a second signal while it acts ends nothing more.
// Call it once the application object exists.
void onEndOfSession(std::function<void()> onEnd);

}  // namespace platform
