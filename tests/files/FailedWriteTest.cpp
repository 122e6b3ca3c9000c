#include <gtest/gtest.h>

#include <cerrno>

#include "files/FailedWrite.h"

using OldFile = files::WriteOutcome::OldFile;

// The first sentence stays what it was; after it, why the write failed and what became of the file
// that stood there.
TEST(FailedWrite, AFailureSaysWhyAndWhatBecameOfTheOldFile)
{
    const QString first = QString::fromUtf8("Le fichier n'a pas pu être enregistré : /home/u/export.txt");
    const QString kept = QString::fromUtf8("L'ancien fichier est resté tel qu'il était.");
    const struct {
        int error;
        OldFile old;
        QString said;
    } cases[] = {
        {ENOSPC, OldFile::Kept, QString::fromUtf8("Cause : le disque est plein. ") + kept},
        {EDQUOT, OldFile::Kept, QString::fromUtf8("Cause : le quota est atteint. ") + kept},
        {EFBIG, OldFile::Kept, QString::fromUtf8("Cause : la taille des fichiers est limitée. ") + kept},
        {EROFS, OldFile::Kept, QString::fromUtf8("Cause : le disque est en lecture seule. ") + kept},
        {EACCES, OldFile::Kept, QString::fromUtf8("Cause : l'accès est refusé. ") + kept},
        {EPERM, OldFile::Kept, QString::fromUtf8("Cause : l'accès est refusé. ") + kept},
        {EIO, OldFile::MaybeChanged,
         QString::fromUtf8("Cause : une erreur d'entrée-sortie. L'ancien fichier a pu être écrit en partie : "
                           "il peut mêler l'ancien et le nouveau contenu.")},
        {ENOSPC, OldFile::None,
         QString::fromUtf8(
             "Cause : le disque est plein. Il n'y avait pas de fichier de ce nom, et aucun n'a été créé.")},
        {EACCES, OldFile::Unreached, QString::fromUtf8("Cause : l'accès est refusé. Rien n'a été écrit.")},
        // Any other cause in the system's own words.
        {ENAMETOOLONG, OldFile::Kept,
         QString::fromUtf8("Cause : ") + qt_error_string(ENAMETOOLONG) + QString::fromUtf8(". ") + kept},
        {ETXTBSY, OldFile::Kept,
         QString::fromUtf8("Cause : ") + qt_error_string(ETXTBSY) + QString::fromUtf8(". ") + kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        EXPECT_EQ(files::failedWriteMessage(first, files::WriteOutcome::failed(c.error, c.old)),
                  first + QLatin1Char('\r') + c.said);
    }
    EXPECT_FALSE(qt_error_string(ETXTBSY).isEmpty());
}
