#pragma once

namespace files {

// Under a file-size limit (RLIMIT_FSIZE), a write past it raises SIGXFSZ, which kills by
// default. With this no-op handler the write fails with EFBIG instead, like one on a full disk,
// and takes the same path (a message, nothing lost). A caught signal, unlike an ignored one,
// goes back to its default in the programs started (browser, mail client). Call at start-up.
void catchFileSizeSignal();

}  // namespace files
