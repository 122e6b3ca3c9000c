#pragma once

#include <QString>

#include "files/WriteOutcome.h"

namespace files {

// Why a call into the system failed (an errno), in the user's words whatever the machine's language:
// each cause the program can meet in words of its own, any other by its number; never the system's
// own text, which is English where the machine is.
QString systemCause(int error);
// What the user is told of a failed write: `message` (what could not be done), then why, and what
// became of the file that stood there.
QString failedWriteMessage(const QString& message, const WriteOutcome& outcome);

}  // namespace files
