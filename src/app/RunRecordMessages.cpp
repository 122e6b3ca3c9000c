/*
 * Builds the French texts shown when the run record cannot be read or written. recordProblem turns
 * a RecordRead state into a clause and recordAdvice into an instruction; both give empty text for
 * Missing and Read. unreadableRecordMessage joins them with the file's name into the start-up
 * message. recordWriteProblem reads the record again, to tell a record left unwritten because it
 * is unusable from a write the system refused. notNotedSaid and refusedJournalNote use it for the
 * two kinds of note that could not be written.
 */
#include "app/RunRecordMessages.h"

#include <QDir>
#include <cerrno>

#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/TextFile.h"

namespace {

QString shown(const QString& path)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

}  // namespace

QString recordProblem(const files::RecordRead& read)
{
    using State = files::RecordRead::State;
    // Missing and Read are no problem, so they leave the switch and return an empty string, which
    // tells the caller there is nothing to report.
    switch (read.state) {
        case State::Unreadable:
            return QStringLiteral("il ne peut pas être lu (") + files::systemCause(read.error) +
                   QStringLiteral(")");
        case State::ServerSilent:
            return QStringLiteral("le serveur du partage réseau qui le tient ne répond pas");
        case State::NotAFile:
            // read.folder chooses the wording for a folder; any other entry that is not an
            // ordinary file gets the second wording.
            return read.folder ? QStringLiteral("c'est un dossier, et non un fichier")
                               : QStringLiteral("ce n'est pas un fichier ordinaire");
        case State::NotARecord:
            return QStringLiteral(
                "son contenu est incomplet, ou n'est pas celui que Tavelor Pro y écrit (un enregistrement "
                "coupé par un disque plein ou un arrêt brutal, un autre programme qui l'a modifié)");
        case State::TooLarge:
            return QStringLiteral("il dépasse la taille que Tavelor Pro lit dans un tel fichier (1 Mo)");
        case State::Missing:
        case State::Read:
            break;
    }
    return QString();
}

QString recordAdvice(const files::RecordRead& read, const QString& record)
{
    using State = files::RecordRead::State;
    switch (read.state) {
        case State::Unreadable:
            // A denied access is the only case with a precise instruction. That instruction names
            // the record, or says "ce fichier" when record is empty. Any other read error gets the
            // general instruction.
            if (read.error == EACCES || read.error == EPERM)
                return QStringLiteral("Rendez ") +
                       (record.isEmpty() ? QStringLiteral("ce fichier") : shown(record)) +
                       QStringLiteral(
                           " lisible et modifiable par vous (ses droits d'accès), puis relancez Tavelor "
                           "Pro.");
            return QStringLiteral("Réglez ce problème, puis relancez Tavelor Pro.");
        case State::ServerSilent:
            return QStringLiteral("Vérifiez que le partage réseau est joignable, puis relancez Tavelor Pro.");
        case State::NotAFile:
            return QStringLiteral(
                "Déplacez-le dans un autre dossier, puis relancez Tavelor Pro : il créera ce fichier à sa "
                "place.");
        // A content that is not a record and a file that is too large get the same advice: move
        // the file out so that a new record is begun.
        case State::NotARecord:
        case State::TooLarge:
            return QStringLiteral(
                "Pour que Tavelor Pro en commence un nouveau, déplacez ce fichier dans un autre dossier, "
                "puis relancez Tavelor Pro : ce qu'il contenait ne sera plus lu.");
        case State::Missing:
        case State::Read:
            break;
    }
    return QString();
}

QString unreadableRecordMessage(const QString& record, const files::RecordRead& read)
{
    // Each paragraph is followed by two line ends, giving one empty line between the three
    // paragraphs.
    const QString eol = files::TextFile::lineEnd();
    return QStringLiteral(
               "Tavelor Pro ne peut pas lire le fichier où il note ce que ses sessions ont conservé ou "
               "refusé, ") +
           shown(record) + QStringLiteral(" : ") + recordProblem(read) + QStringLiteral(".") + eol + eol +
           QStringLiteral(
               "Tant qu'il ne peut pas le lire, Tavelor Pro ne peut pas vous nommer les copies de la base de "
               "données qu'il a conservées lors des sessions précédentes, ni reconnaître les journaux qu'il "
               "a refusés ; il n'y note rien de nouveau, et ne l'écrit pas par-dessus.") +
           eol + eol + recordAdvice(read);
}

QString recordWriteProblem(const QString& record, const files::WriteOutcome& outcome)
{
    // Not written over because it could not be read: why, in its own words.
    const files::RecordRead read = files::RecordRead::of(record);
    // If the record now reads as unusable, its state explains the failure, whatever outcome holds.
    // Otherwise the system's cause is taken from outcome.error.
    if (!read.usable()) return recordProblem(read);
    return files::systemCause(outcome.error);
}

QString notNotedSaid(const QString& record, const files::WriteOutcome& outcome, bool nextStartSaysIt)
{
    // The cause comes from recordWriteProblem, and nextStartSaysIt picks between "il vous le
    // redira" and "pourra vous le redire".
    return QStringLiteral("Tavelor Pro n'a pas pu noter qu'il vous l'a dit dans ") + shown(record) +
           QStringLiteral(" : ") + recordWriteProblem(record, outcome) + QStringLiteral(". ") +
           (nextStartSaysIt ? QStringLiteral("Il vous le redira au prochain lancement.")
                            : QStringLiteral("Son prochain lancement pourra vous le redire."));
}

QString refusedJournalNote(const files::Database& db)
{
    using Fate = files::RefusedJournal::Fate;
    const files::RefusedJournal& refused = db.refusedJournal();
    // A note is made only when the refusal could not be noted, which is the SetAside and
    // NotRemembered fates. Every other fate returns empty, so the caller adds nothing.
    if (refused.fate != Fate::SetAside && refused.fate != Fate::NotRemembered) return QString();
    const QString record = db.record().path();
    const QString head =
        QStringLiteral("À côté du fichier est apparu le journal ") + shown(refused.journal) +
        QStringLiteral(
            ", laissé par un enregistrement interrompu (une sauvegarde ou une synchronisation qui remet en "
            "place un ancien journal, par exemple) : rejoué, il remplacerait des patients enregistrés "
            "depuis. Tavelor Pro l'a refusé, mais n'a pas pu noter ce refus dans ") +
        shown(record) + QStringLiteral(" : ") + recordWriteProblem(record, refused.noted) +
        QStringLiteral(". ");
    // SetAside ends by naming the journal's new name. Otherwise setting it aside failed too, and
    // its system cause and the step to take before the next start follow.
    if (refused.fate == Fate::SetAside)
        return head + QStringLiteral("Il a donc mis ce journal de côté sous le nom ") +
               shown(refused.setAside) +
               QStringLiteral(
                   ", que la base de données ne lit jamais. Le contenu du fichier et celui du journal n'ont "
                   "pas été modifiés.");
    return head + QStringLiteral("Il n'a pas pu non plus mettre ce journal de côté : ") +
           files::systemCause(refused.setAsideError) +
           QStringLiteral(
               ". Avant de relancer Tavelor Pro, déplacez ce journal dans un autre dossier : sinon, le "
               "prochain lancement pourrait le rejouer dans le fichier.");
}
