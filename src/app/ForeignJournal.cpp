#include "app/ForeignJournal.h"

#include <QDir>

#include "app/RunRecordMessages.h"
#include "files/CrashJournal.h"
#include "files/FileLock.h"
#include "files/RealPath.h"
#include "files/RunRecord.h"
#include "files/TextFile.h"

namespace {

const QString leftAsTheyAre = QStringLiteral("Rien n'a été modifié, ni le fichier ni le journal.");
const QString moveTheJournal = QStringLiteral(
    "Pour ouvrir le fichier tel qu'il est, déplacez le journal dans un autre dossier, puis relancez "
    "Tavelor Pro.");

QString journalNamed(const QString& journal)
{
    return QStringLiteral("À côté du fichier se trouve le journal « ") + QDir::toNativeSeparators(journal) +
           QStringLiteral(
               " », laissé par un enregistrement interrompu (un arrêt brutal, une coupure de courant). ");
}

}  // namespace

std::optional<QString> refusedJournalProblem(const files::FileLock& lock, const QString& databaseFile,
                                             const files::RunRecord& record)
{
    // Where SQLite looks for it, as CrashJournal names it.
    const QString journal = files::realPath(databaseFile) + QStringLiteral("-journal");
    const auto found = files::journalBeside(journal, lock.descriptor());
    if (!found) return std::nullopt;
    for (const files::RecordedJournal& refused : record.journals) {
        if (!files::sameJournal(refused, *found)) continue;
        const QString eol = files::TextFile::lineEnd();
        return journalNamed(journal) +
               QStringLiteral(
                   "Il est apparu à côté du fichier pendant que Tavelor Pro l'utilisait (une sauvegarde ou "
                   "une synchronisation qui remet en place un ancien journal, par exemple), et Tavelor Pro "
                   "l'a refusé alors : rejoué, il remplacerait des patients enregistrés depuis. ") +
               leftAsTheyAre + eol + eol + moveTheJournal;
    }
    return std::nullopt;
}

std::optional<QString> foreignJournalProblem(const files::FileLock& lock, const QString& databaseFile)
{
    using Verdict = files::CrashJournal::Verdict;
    const files::CrashJournal::Finding found = files::CrashJournal::look(lock, databaseFile);
    QString whose;
    switch (found.verdict) {
        case Verdict::OtherFile:
            whose = QStringLiteral(
                "Il a été écrit pour un autre fichier que celui qui est maintenant à sa place");
            break;
        case Verdict::NoFirstPage:
            whose = QStringLiteral(
                "Rien n'y montre qu'il a été écrit pour le fichier qui est maintenant à sa place");
            break;
        default:
            return std::nullopt;
    }
    const QString eol = files::TextFile::lineEnd();
    return journalNamed(found.journal) + whose +
           QStringLiteral(
               " (une sauvegarde remise en place depuis, par exemple) : rejoué, il en remplacerait le "
               "contenu. ") +
           leftAsTheyAre + eol + eol + moveTheJournal +
           QStringLiteral(
               " Pour retrouver plutôt le fichier qui était là lors de l'interruption, remettez-le à sa "
               "place, à côté du journal, puis relancez Tavelor Pro : l'enregistrement interrompu y sera "
               "annulé.");
}

std::optional<QString> unknownJournalProblem(const files::FileLock& lock, const QString& databaseFile,
                                             const QString& recordFile, const files::RecordRead& record)
{
    using State = files::RecordRead::State;
    const files::CrashJournal::Finding found = files::CrashJournal::look(lock, databaseFile);
    // Another file's is refused as such; only one that seems the file's own would be played.
    if (found.verdict != files::CrashJournal::Verdict::Belongs) return std::nullopt;
    const QString eol = files::TextFile::lineEnd();
    const QString named = QStringLiteral("« ") + QDir::toNativeSeparators(recordFile) + QStringLiteral(" »");
    const bool mayBeRead = record.state == State::Unreadable || record.state == State::ServerSilent;
    return journalNamed(found.journal) +
           QStringLiteral(
               "Il a pu apparaître à côté du fichier pendant une session précédente (une sauvegarde ou une "
               "synchronisation qui remet en place un ancien journal), et Tavelor Pro l'aurait alors refusé "
               ": "
               "rejoué, un tel journal remplacerait des patients enregistrés depuis. Tavelor Pro ne peut pas "
               "le savoir, car le fichier où il note ces refus, ") +
           named + QStringLiteral(", ne peut pas être lu : ") + recordProblem(record) + QStringLiteral(". ") +
           leftAsTheyAre + eol + eol +
           (mayBeRead ? recordAdvice(record, recordFile) +
                            QStringLiteral(" Tavelor Pro saura alors s'il a refusé ce journal. ")
                      : QString()) +
           QStringLiteral(
               "Si ce journal vient d'un arrêt brutal de Tavelor Pro pendant un enregistrement, et non d'une "
               "sauvegarde remise en place, vous pouvez déplacer ") +
           named +
           QStringLiteral(
               " dans un autre dossier, puis relancer Tavelor Pro : l'enregistrement interrompu sera "
               "annulé. ") +
           moveTheJournal;
}
