#pragma once

#include <QString>

class App;

namespace files {
class Database;
}  // namespace files

// What the user is told when the database file was replaced, moved or written by another program
// while this one ran (a synchronisation, a backup put back): the program works only on the file it
// opened, as it left it, so nothing is written into it or shown from it until it is started again.
// `lost` says what was not done and what became of it.
// `journal`, when not empty, says what became of a journal refused beside it (refusedJournalNote()).
QString movedDatabaseMessage(const QString& path, const QString& lost, const QString& journal = QString());
// What the user is told of another program's write during a save (a backup copied in place while
// the program commits): what the file holds now is not known, and the save is not taken as made.
QString writtenDuringSaveMessage(const QString& path, const QString& lost);
// The same for a file moved or renamed, now at `now`: nothing was copied, and it can be put back.
QString movedAwayDatabaseMessage(const QString& path, const QString& now, const QString& lost);
// The one of them that the file's state calls for, told by what became of the file as the database
// decided it (Database::keptCopy()): moved, it names where it went; removed or replaced, where its
// content was kept. For a file whose lock the share has lost (a network cut), that another machine
// may have written it since. Building a message writes nothing.
QString movedDatabaseMessage(const files::Database& db, const QString& lost);

// At the program's end, once the database is closed: where the content of a database file with no
// name left was kept, unless an operation said it already; empty otherwise.
QString closingDatabaseMessage(App& app);

// The one reaction of every road to such a file: the message when the database's last statement
// was refused for it, empty otherwise. The caller says it: what it says of a copy kept is noted said now,
// so that a crash after it never has the next start take it for unsaid.
QString lostDatabaseMessage(const files::Database& db, const QString& lost);
// Says it when so, and answers whether it did: the road then shows and writes nothing more.
bool reportLostDatabase(const files::Database& db, const QString& lost);

namespace moveddatabase {
inline const QString evaluationKept = QStringLiteral(
    "Cette évaluation n'a pas été enregistrée : elle reste ouverte, et peut encore être imprimée.");
inline const QString nothingDeleted = QStringLiteral("Rien n'a été supprimé.");
// When another program wrote the file during the very commit: it may hold it, or not.
inline const QString evaluationNotTaken = QStringLiteral(
    "Cette évaluation n'est donc pas tenue pour enregistrée : elle reste ouverte avec son codage, et peut "
    "encore être imprimée.");
inline const QString deletionNotTaken =
    QStringLiteral("Cette suppression n'est donc pas tenue pour faite : la liste reste telle qu'elle était.");
inline const QString nothingShown = QStringLiteral("Rien n'en est affiché.");
inline const QString nothingExported = QStringLiteral("Rien n'a été exporté.");
}  // namespace moveddatabase
