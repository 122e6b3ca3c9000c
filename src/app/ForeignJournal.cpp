#include "app/ForeignJournal.h"

#include <QDir>

#include "files/CrashJournal.h"
#include "files/TextFile.h"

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
    return QStringLiteral("À côté du fichier se trouve le journal « ") +
           QDir::toNativeSeparators(found.journal) +
           QStringLiteral(
               " », laissé par un enregistrement interrompu (un arrêt brutal, une coupure de courant). ") +
           whose +
           QStringLiteral(
               " (une sauvegarde remise en place depuis, par exemple) : rejoué, il en remplacerait le "
               "contenu. Rien n'a été modifié, ni le fichier ni le journal.") +
           eol + eol +
           QStringLiteral(
               "Pour ouvrir le fichier tel qu'il est, déplacez le journal dans un autre dossier, puis "
               "relancez Tavelor Pro. Pour retrouver plutôt le fichier qui était là lors de "
               "l'interruption, remettez-le à sa place, à côté du journal, puis relancez Tavelor Pro : "
               "l'enregistrement interrompu y sera annulé.");
}
