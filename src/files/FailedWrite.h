#pragma once

#include <QString>

#include "files/WriteOutcome.h"

namespace files {

// Why a write failed, in the user's words: the usual causes named, else the system's own text.
QString writeFailureCause(int error);
// What the user is told of a failed write: `message` (what could not be done), then why, and what
// became of the file that stood there.
QString failedWriteMessage(const QString& message, const WriteOutcome& outcome);

}  // namespace files
