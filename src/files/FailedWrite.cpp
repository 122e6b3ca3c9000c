/*
 * Turns the errno of a failed system call into a French phrase for the user, and builds the whole
 * message shown after a failed write. systemCause gives each known code a phrase of its own, with
 * codes that mean the same to the user sharing one. Any other code falls back to its number and
 * the system's short name. failedWriteMessage joins the caller's message, that cause, and a
 * sentence on what became of the old file, which it reads from the WriteOutcome.
 */
#include "files/FailedWrite.h"

#include <cerrno>
#include <cstring>

namespace files {

// The switch only picks a phrase: said stays null for any code without a case, and that null sends
// the call to the numbered fallback below. Each errno constant may appear only once among the
// labels. On Linux some names share a value (EWOULDBLOCK with EAGAIN, ENOTSUP with EOPNOTSUPP,
// EDEADLOCK with EDEADLK), so adding such an alias as a case fails to compile.
QString systemCause(int error)
{
    const char* said = nullptr;
    switch (error) {
        // Zero means no cause was recorded. A WriteOutcome whose error was left at 0 reaches this
        // phrase rather than a "erreur n° 0" line.
        case 0:
            said = "le système n'en a pas donné la cause";
            break;
        // A disk that refuses to write.
        case ENOSPC:
            said = "le disque est plein";
            break;
        case EDQUOT:
            said = "le quota est atteint";
            break;
        case EFBIG:
            said = "la taille des fichiers est limitée";
            break;
        case EROFS:
            said = "le disque est en lecture seule";
            break;
        // Both codes get one phrase, so the user is not asked to tell a permission from an access
        // refusal.
        case EACCES:
        case EPERM:
            said = "l'accès est refusé";
            break;
        case EIO:
            said = "une erreur d'entrée-sortie";
            break;
        case EUCLEAN:
            said = "le système de fichiers du disque est endommagé";
            break;
        case ENOMEDIUM:
            said = "il n'y a pas de support dans le lecteur";
            break;
        case ENXIO:
        case ENODEV:
            said = "le disque n'est pas joignable";
            break;
        // Names and files.
        case ENOENT:
            said = "le fichier ou le dossier n'existe pas";
            break;
        case ENOTDIR:
            said = "un élément du chemin n'est pas un dossier";
            break;
        case EISDIR:
            said = "c'est un dossier";
            break;
        case EEXIST:
            said = "un fichier de ce nom existe déjà";
            break;
        case ENOTEMPTY:
            said = "le dossier n'est pas vide";
            break;
        case ELOOP:
            said = "le chemin passe par trop de liens symboliques";
            break;
        case ENAMETOOLONG:
            said = "le nom est trop long";
            break;
        case EXDEV:
            said = "les deux noms ne sont pas sur le même disque";
            break;
        case EMLINK:
            said = "le fichier a trop de liens";
            break;
        case ETXTBSY:
            said = "le fichier est en cours d'exécution";
            break;
        case EBUSY:
            said = "le fichier ou le disque est occupé";
            break;
        case EOVERFLOW:
            said = "le fichier est trop grand pour cette opération";
            break;
        case ENODATA:
            said = "la donnée demandée n'existe pas";
            break;
        case EBADF:
            said = "le fichier n'est plus ouvert";
            break;
        // What the system could not give.
        case ENOLCK:
            said = "aucun verrou n'est disponible";
            break;
        case EDEADLK:
            said = "le verrou bloquerait un autre programme qui attend celui-ci";
            break;
        case EAGAIN:
            said = "la ressource est momentanément indisponible";
            break;
        case EINTR:
            said = "l'opération a été interrompue";
            break;
        case ECANCELED:
            said = "l'opération a été annulée";
            break;
        // ENOBUFS is reported as memory too, since both mean the system could not allocate.
        case ENOMEM:
        case ENOBUFS:
            said = "la mémoire est insuffisante";
            break;
        // EMFILE is this process's own limit on open descriptors, so its phrase names the program.
        // ENFILE below is the system-wide limit.
        case EMFILE:
            said = "Tavelor Pro a trop de fichiers ouverts";
            break;
        case ENFILE:
            said = "le système a trop de fichiers ouverts";
            break;
        // Each of these codes says the call itself is not supported on this file or system, not
        // that this request was wrong.
        case ENOSYS:
        case EOPNOTSUPP:
        case ENOTTY:
            said = "le disque ou le système ne permet pas cette opération";
            break;
        // EINVAL and ERANGE say the arguments were refused, so the phrase speaks of the request as
        // made.
        case EINVAL:
        case ERANGE:
            said = "le système a refusé l'opération telle qu'elle lui était demandée";
            break;
        // A share and its server.
        case ESTALE:
            said = "le serveur du partage réseau ne connaît plus le fichier";
            break;
        case ETIMEDOUT:
            said = "le délai d'attente est dépassé";
            break;
        case EHOSTDOWN:
            said = "la machine du serveur est arrêtée";
            break;
        case EHOSTUNREACH:
            said = "la machine du serveur est injoignable";
            break;
        case ENETDOWN:
            said = "le réseau est hors service";
            break;
        case ENETUNREACH:
            said = "le réseau est injoignable";
            break;
        case ECONNREFUSED:
            said = "le serveur a refusé la connexion";
            break;
        case ECONNRESET:
        case ENETRESET:
        case ECONNABORTED:
        case EPIPE:
        case ENOLINK:
            said = "la connexion au serveur a été coupée";
            break;
        case ENOTCONN:
        case ESHUTDOWN:
            said = "la connexion au serveur est fermée";
            break;
        case EREMOTEIO:
        case EPROTO:
        case ECOMM:
            said = "le serveur a répondu par une erreur";
            break;
        case EKEYEXPIRED:
            said = "l'authentification auprès du serveur a expiré";
            break;
        case ENOKEY:
        case EKEYREJECTED:
        case EKEYREVOKED:
            said = "l'authentification auprès du serveur est refusée";
            break;
        // Unknown codes fall through with said still null.
        default:
            break;
    }
    // fromUtf8 is needed because the phrases hold accented letters.
    if (said) return QString::fromUtf8(said);
    // Named by its number, and the system's short name for it, for whoever helps the user.
    const char* name = ::strerrorname_np(error);
    // For a code with no case whose short name is known, the result is "erreur n° <n> du système
    // (<name>)". With no name, it is only "erreur n° <n> du système".
    return QString::fromUtf8("erreur n° %1 du système").arg(error) +
           (name ? QString::fromUtf8(" (%1)").arg(QString::fromLatin1(name)) : QString());
}

QString failedWriteMessage(const QString& message, const WriteOutcome& outcome)
{
    QString fate;
    // There is no default, so an OldFile value added later without a case here leaves fate empty,
    // and the message ends after the cause.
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
    // For example, with ENOSPC and Kept this gives message + "\rCause : le disque est plein.
    // L'ancien fichier est resté tel qu'il était." The '\r' separates what failed from why.
    return message + QLatin1Char('\r') + QString::fromUtf8("Cause : ") + systemCause(outcome.error) +
           QString::fromUtf8(". ") + fate;
}

}  // namespace files
