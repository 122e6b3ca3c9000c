#pragma once

#include <QString>

#include "files/RunRecord.h"
#include "files/WriteOutcome.h"

namespace files {
class Database;
}  // namespace files

// What the user is told of `tavelorpro.garde` (files::RunRecord) when it cannot be read or written.

// Why the record, read as `read` found it, cannot be used, as a clause ("il ne peut pas être lu (l'accès
// est refusé)").
QString recordProblem(const files::RecordRead& read);
// What the user does so that it can be used again; `record` names it where the words around it name
// another file.
QString recordAdvice(const files::RecordRead& read, const QString& record = QString());
// Said at the start when it cannot be read: the file, why, what the program can no longer do, what to do.
QString unreadableRecordMessage(const QString& record, const files::RecordRead& read);
// Why a change to the record at `record` that failed as `outcome` says was not written.
QString recordWriteProblem(const QString& record, const files::WriteOutcome& outcome);
// Said after a message the record could not note as said (`outcome`): the next start may say it again.
QString notNotedSaid(const QString& record, const files::WriteOutcome& outcome, bool nextStartSaysIt);

// Said with the refusal of the file held when a journal that appeared beside it was refused and could
// not be noted in the record: set aside, or left with what the user must do before the next start;
// empty otherwise.
QString refusedJournalNote(const files::Database& db);
