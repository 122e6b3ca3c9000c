/*
 * Builds the French messages shown when the database file was replaced, moved, removed, or written
 * by another program while this one held it, and chooses which of them applies.
 * movedDatabaseMessage(db, lost) chooses by the file's state and by the KeptCopy the database
 * recorded. lostDatabaseMessage() also notes in the App's record that the outcome has been told,
 * and appends a note when that note could not be written. reportLostDatabase() shows the result,
 * and closingDatabaseMessage() covers the program's end when nothing was said earlier. Each
 * message puts the `lost` sentence between what happened and what the user can do next.
 */
#include "app/MovedDatabase.h"

#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "app/RunRecordMessages.h"
#include "files/Database.h"
#include "files/TextFile.h"
#include "platform/Ui.h"

QString movedDatabaseMessage(const QString& path, const QString& lost, const QString& journal)
{
    // The platform's line end, doubled throughout to leave a blank line between paragraphs.
    const QString eol = files::TextFile::lineEnd();
    return QStringLiteral("Le fichier de la base de données ") + QDir::toNativeSeparators(path) +
           QStringLiteral(
               " a été remplacé, déplacé ou modifié par un autre programme depuis que Tavelor Pro "
               "l'a ouvert.") +
           (journal.isEmpty() ? QString() : eol + eol + journal) + eol + eol + lost + eol + eol +
           QStringLiteral(
               "Pour travailler sur le fichier qui est maintenant à sa place, quittez Tavelor Pro "
               "puis relancez-le.");
}

QString writtenDuringSaveMessage(const QString& path, const QString& lost)
{
    const QString eol = files::TextFile::lineEnd();
    return QStringLiteral("Un autre programme a écrit dans le fichier de la base de données ") +
           QDir::toNativeSeparators(path) +
           QStringLiteral(
               " pendant que Tavelor Pro y enregistrait (une sauvegarde copiée à sa place, une "
               "synchronisation, par exemple) : ce que le fichier contient maintenant n'est pas connu. "
               "L'enregistrement a pu y être écrit en entier, en partie ou pas du tout, et le fichier "
               "peut être endommagé.") +
           eol + eol + lost + eol + eol +
           QStringLiteral(
               "Pour travailler sur le fichier tel qu'il est maintenant, quittez Tavelor Pro puis "
               "relancez-le, et vérifiez les dernières évaluations ; si le fichier ne s'ouvre plus, "
               "remettez à sa place une sauvegarde.");
}

namespace {

QString shown(const QString& path)
{
    // Wraps the native path in French guillemets with their inner spaces.
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

// A file under no name the user can reach: where its content is now, or why it could not be kept.
QString removedMessage(const QString& path, const files::KeptCopy& file, const QString& lost, bool closing)
{
    const QString eol = files::TextFile::lineEnd();
    const QString head = QStringLiteral("Le fichier de la base de données ") + QDir::toNativeSeparators(path);
    // Tested first, so unreadable content is reported with its problem text whatever path is
    // recorded.
    if (file.unreadable) {
        return head +
               QStringLiteral(
                   " a été supprimé ou remplacé par un autre fichier depuis que Tavelor Pro l'a ouvert, et "
                   "son contenu ne peut plus être lu : ") +
               file.problem + QStringLiteral(". Tavelor Pro n'a pas pu le conserver.") + eol + eol + lost +
               eol + eol +
               QStringLiteral(
                   "Pour travailler sur le fichier qui est maintenant à sa place, s'il y en a un, "
                   "quittez Tavelor Pro puis relancez-le.");
    }
    // An empty path means no copy exists and the content is held only by the program. At closing
    // there is no later operation in which to retry, so the advice changes with `closing`.
    if (file.path.isEmpty()) {
        return head +
               QStringLiteral(
                   " a été supprimé ou remplacé par un autre fichier depuis que Tavelor Pro l'a ouvert. "
                   "Tavelor Pro en tient encore le contenu, mais n'a pas pu le conserver dans un "
                   "fichier : ") +
               file.problem + QStringLiteral(".") + eol + eol + lost + eol + eol +
               (closing ? QStringLiteral("Ce contenu est perdu à la fermeture de Tavelor Pro.")
                        : QStringLiteral(
                              "Ce contenu sera perdu à la fermeture de Tavelor Pro : réglez le problème si "
                              "vous le pouvez (en libérant de la place, par exemple), puis refaites une "
                              "opération ; Tavelor Pro essaiera de nouveau de le conserver."));
    }
    // The copy took the database's own name, so the message tells the user that a fresh start
    // opens it as the database.
    if (file.path == path) {
        return head +
               QStringLiteral(
                   " a été supprimé par un autre programme depuis que Tavelor Pro l'a ouvert. Tavelor Pro "
                   "en tenait encore le contenu, tel qu'il l'avait laissé : il l'a vérifié et réécrit à sa "
                   "place, sous le même nom.") +
               eol + eol + lost + eol + eol +
               (closing
                    ? QStringLiteral("Le prochain lancement de Tavelor Pro l'ouvrira.")
                    : QStringLiteral(
                          "Pour reprendre le travail sur ce fichier, quittez Tavelor Pro puis relancez-le."));
    }
    if (file.elsewhere) {
        // Its folder gone or refusing it: kept where the program keeps its preferences.
        const bool ownName = QFileInfo(file.path).fileName() == QFileInfo(path).fileName();
        return head +
               QStringLiteral(
                   " a été supprimé par un autre programme depuis que Tavelor Pro l'a ouvert, et son dossier "
                   "ne peut plus le recevoir. Tavelor Pro en tenait encore le contenu, tel qu'il l'avait "
                   "laissé : il l'a vérifié et enregistré dans le dossier de ses préférences, dans le "
                   "fichier ") +
               shown(file.path) + QStringLiteral(".") + eol + eol + lost + eol + eol +
               (ownName ? QStringLiteral("Tant que le dossier « ") +
                              QDir::toNativeSeparators(QFileInfo(path).absolutePath()) +
                              QStringLiteral(
                                  " » ne contient pas de base de données, le prochain lancement de Tavelor "
                                  "Pro ouvrira celle-ci.")
                        : QStringLiteral(
                              "Pour travailler sur ce contenu, quittez Tavelor Pro, donnez au fichier ") +
                              shown(file.path) + QStringLiteral(" le nom « ") + QFileInfo(path).fileName() +
                              QStringLiteral(" », puis relancez Tavelor Pro."));
    }
    // The remaining case: a copy beside the file under another name. nameStillShown chooses
    // between the network-share note and the assurance that the file now in place was left
    // untouched.
    return head +
           QStringLiteral(
               " a été supprimé ou remplacé par un autre fichier depuis que Tavelor Pro l'a ouvert. "
               "Tavelor Pro en tenait encore le contenu, tel qu'il l'avait laissé : il l'a vérifié et "
               "enregistré à côté, dans le fichier ") +
           shown(file.path) +
           (file.nameStillShown
                ? QStringLiteral(" : le partage réseau garde le nom de l'ancien jusqu'à la fermeture de "
                                 "Tavelor Pro.")
                : QStringLiteral(
                      ". Le fichier qui est maintenant à la place de l'ancien n'a pas été modifié.")) +
           eol + eol + lost + eol + eol +
           QStringLiteral("Pour travailler sur ce contenu, quittez Tavelor Pro, mettez de côté le fichier ") +
           shown(path) + QStringLiteral(", donnez son nom au fichier ") + shown(file.path) +
           QStringLiteral(
               ", puis relancez Tavelor Pro. Pour travailler sur le fichier qui est maintenant à "
               "sa place, quittez Tavelor Pro puis relancez-le.");
}

}  // namespace

QString movedAwayDatabaseMessage(const QString& path, const QString& now, const QString& lost)
{
    const QString eol = files::TextFile::lineEnd();
    return QStringLiteral("Le fichier de la base de données ") + QDir::toNativeSeparators(path) +
           QStringLiteral(
               " a été déplacé ou renommé par un autre programme depuis que Tavelor Pro l'a "
               "ouvert : il se trouve maintenant à ") +
           shown(now) + QStringLiteral(".") + eol + eol + lost + eol + eol +
           QStringLiteral(
               "Pour reprendre le travail sur ce fichier, quittez Tavelor Pro, remettez-le à sa "
               "place sous son nom, puis relancez Tavelor Pro.");
}

QString closingDatabaseMessage(App& app)
{
    // The connection closed has kept what it held; said unless an operation said it already, where it
    // went included.
    if (!app.BaseAG || app.lostDatabaseToldAsItIs()) return QString();
    // A file that was not removed needs nothing said at the end, so the string stays empty.
    const files::KeptCopy& file = app.BaseAG->keptCopy();
    if (!file.removed()) return QString();
    // With `closing` set, the advice speaks of the end of the program and of the next start, not
    // of retrying.
    return removedMessage(app.databaseFilePath(), file, QStringLiteral("Tavelor Pro se ferme."), true);
}

QString movedDatabaseMessage(const files::Database& db, const QString& lost)
{
    // WrittenDuringSave is told whatever the kept copy says. LockLost leaves the switch for the
    // lock message below. Every other state is told by the KeptCopy.
    switch (db.fileState()) {
        case files::FileState::WrittenDuringSave:
            return writtenDuringSaveMessage(db.path(), lost);
        case files::FileState::LockLost:
            break;
        default: {
            // Told by what became of the file, as decided: moved, where it went; removed, where its
            // content is.
            const files::KeptCopy& file = db.keptCopy();
            if (file.removed()) return removedMessage(db.path(), file, lost, false);
            // Moved: the file still exists under another path, so the message names that path and
            // mentions no copy.
            if (file.where.kind == files::HeldFileWhereabouts::Kind::Moved)
                return movedAwayDatabaseMessage(db.path(), file.where.path, lost);
            // Neither removed nor moved: the general replaced-or-modified text, with a line on a
            // refused journal when refusedJournalNote() gives one.
            return movedDatabaseMessage(db.path(), lost, refusedJournalNote(db));
        }
    }
    const QString eol = files::TextFile::lineEnd();
    return QStringLiteral(
               "Tavelor Pro a perdu le verrou qu'il tenait sur le fichier de la base de données ") +
           QDir::toNativeSeparators(db.path()) +
           QStringLiteral(
               " : le partage réseau qui tient le fichier l'a laissé aller (après une coupure du "
               "réseau, par exemple), et un autre exemplaire a pu y écrire depuis.") +
           eol + eol + lost + eol + eol +
           QStringLiteral("Pour reprendre le travail sur ce fichier, quittez Tavelor Pro puis relancez-le.");
}

QString lostDatabaseMessage(const files::Database& db, const QString& lost)
{
    // Empty unless the database's last statement failed on a moved file, so callers can call this
    // after any failure.
    if (!db.failedOnMovedFile()) return QString();
    QString message = movedDatabaseMessage(db, lost);
    // Its caller says it: the end of the program need not say again where the content went, nor the next
    // start, whatever ends this run.
    if (App* app = App::Instance(); app && app->BaseAG.get() == &db) {
        // Noted when the message is built, not when it is shown, so the record already counts it
        // as said before the caller displays it.
        const files::WriteOutcome noted = app->noteLostDatabaseSaid();
        // Where the record cannot be read, nothing of this run is in it for a start to say again.
        if (!noted.isWritten() && files::RecordRead::of(db.record().path()).usable()) {
            const QString eol = files::TextFile::lineEnd();
            message += eol + eol + notNotedSaid(db.record().path(), noted, false);
        }
    }
    return message;
}

bool reportLostDatabase(const files::Database& db, const QString& lost)
{
    const QString message = lostDatabaseMessage(db, lost);
    // Empty means the file was not lost, and the caller carries on with its own handling.
    if (message.isEmpty()) return false;
    platform::Ui::current().message(message);
    return true;
}
