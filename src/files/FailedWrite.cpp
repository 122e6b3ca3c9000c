#include "files/FailedWrite.h"

#include <cerrno>

namespace files {

QString writeFailureCause(int error)
{
    switch (error) {
        case ENOSPC:
            return QString::fromUtf8("le disque est plein");
        case EDQUOT:
            return QString::fromUtf8("le quota est atteint");
        case EFBIG:
            return QString::fromUtf8("la taille des fichiers est limitée");
        case EROFS:
            return QString::fromUtf8("le disque est en lecture seule");
        case EACCES:
        case EPERM:
            return QString::fromUtf8("l'accès est refusé");
        case EIO:
            return QString::fromUtf8("une erreur d'entrée-sortie");
        default:
            return qt_error_string(error);
    }
}

QString failedWriteMessage(const QString& message, const WriteOutcome& outcome)
{
    QString fate;
    switch (outcome.old) {
        case WriteOutcome::OldFile::Kept:
            fate = QString::fromUtf8("L'ancien fichier est resté tel qu'il était.");
            break;
        case WriteOutcome::OldFile::None:
            fate = QString::fromUtf8("Il n'y avait pas de fichier de ce nom, et aucun n'a été créé.");
            break;
        case WriteOutcome::OldFile::Unreached:
            fate = QString::fromUtf8("Rien n'a été écrit.");
            break;
        case WriteOutcome::OldFile::MaybeChanged:
            fate = QString::fromUtf8(
                "L'ancien fichier a pu être écrit en partie : il peut mêler l'ancien et le nouveau contenu.");
            break;
    }
    return message + QLatin1Char('\r') + QString::fromUtf8("Cause : ") + writeFailureCause(outcome.error) +
           QString::fromUtf8(". ") + fate;
}

}  // namespace files
