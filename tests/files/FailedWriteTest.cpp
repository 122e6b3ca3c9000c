#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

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
        // Others in words of the program's own too, never the system's English.
        {ENAMETOOLONG, OldFile::Kept, QString::fromUtf8("Cause : le nom est trop long. ") + kept},
        {ETXTBSY, OldFile::Kept, QString::fromUtf8("Cause : le fichier est en cours d'exécution. ") + kept},
        {EHOSTDOWN, OldFile::Unreached,
         QString::fromUtf8("Cause : la machine du serveur est arrêtée. Rien n'a été écrit.")},
        // One it has no words for, by its number and name.
        {ECHRNG, OldFile::Kept, QString::fromUtf8("Cause : erreur n° 44 du système (ECHRNG). ") + kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        EXPECT_EQ(files::failedWriteMessage(first, files::WriteOutcome::failed(c.error, c.old)),
                  first + QLatin1Char('\r') + c.said);
    }
}

// Whatever the system answers, the cause is in French: never its own text, which is English in the C
// locale, the one whose messages no machine lacks.
TEST(FailedWrite, EveryCauseIsSaidInFrench)
{
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    ASSERT_TRUE(std::setlocale(LC_MESSAGES, "C"));
    for (int error = 0; error < 200; ++error) {
        const QString cause = files::systemCause(error);
        const QString english = QString::fromLocal8Bit(std::strerror(error));
        EXPECT_FALSE(cause.isEmpty()) << error;
        EXPECT_FALSE(cause.contains(english, Qt::CaseInsensitive)) << error << ": " << cause.toStdString();
    }
    std::setlocale(LC_MESSAGES, before.c_str());
}
