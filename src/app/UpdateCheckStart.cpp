#include "app/App.h"

// The request itself comes with the update check; until then nothing is sent.
void App::StartUpdateCheck() { ++updateChecksStarted_; }
