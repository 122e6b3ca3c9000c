#include "files/FileSizeSignal.h"

#include <csignal>

namespace files {

namespace {
void onFileSizeSignal(int) {}
}  // namespace

void catchFileSizeSignal()
{
#ifdef SIGXFSZ
    struct sigaction action {};
    action.sa_handler = onFileSizeSignal;
    sigemptyset(&action.sa_mask);
    // Other calls that the signal interrupts go on; the write past the limit fails alone.
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
#endif
}

}  // namespace files
