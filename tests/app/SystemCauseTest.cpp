#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "app/App.h"
#include "files/FileLock.h"
#include "patients/RechercheW.h"
#include "platform/PushButton.h"
#include "support/AppFixture.h"
#include "support/DatabaseFailures.h"

// The causes the system gives, said in the program's own words whatever the machine's language: with
// the C library speaking English (the C locale, and en_US where the machine has it), what the user
// reads of each answer of the system, forced through the failure hooks, holds none of its English text.
namespace {

using SystemCause = AppFixture;

// The locales whose messages are English on this machine.
std::vector<std::string> englishLocales()
{
    std::vector<std::string> found;
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"C", "en_US.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) found.emplace_back(name);
    }
    std::setlocale(LC_ALL, before.c_str());
    return found;
}

// Every answer the program meets on its roads to the database, its lock and its share, and two it
// has no words of its own for.
const int answers[] = {
    ENOSPC,    EDQUOT,       EFBIG,       EROFS,       EACCES,       EPERM,      EIO,       EUCLEAN,
    ENOMEDIUM, ENXIO,        ENODEV,      ENOENT,      ENOTDIR,      EISDIR,     EEXIST,    ENOTEMPTY,
    ELOOP,     ENAMETOOLONG, EXDEV,       EMLINK,      ETXTBSY,      EBUSY,      EOVERFLOW, ENODATA,
    EBADF,     ENOLCK,       EDEADLK,     EAGAIN,      ECANCELED,    ENOMEM,     ENOBUFS,   EMFILE,
    ENFILE,    ENOSYS,       ENOTSUP,     ENOTTY,      EINVAL,       ERANGE,     ESTALE,    ETIMEDOUT,
    EHOSTDOWN, EHOSTUNREACH, ENETDOWN,    ENETUNREACH, ECONNREFUSED, ECONNRESET, ENETRESET, ECONNABORTED,
    EPIPE,     ENOLINK,      ENOTCONN,    ESHUTDOWN,   EREMOTEIO,    EPROTO,     ECOMM,     EKEYEXPIRED,
    ENOKEY,    EKEYREJECTED, EKEYREVOKED, ECHRNG,      EREMCHG,
};

// The system's own words for `error` in the locale in force: none of them may reach the user.
void expectNoSystemText(const QString& message, int error)
{
    const QString english = QString::fromLocal8Bit(std::strerror(error));
    EXPECT_FALSE(message.contains(english, Qt::CaseInsensitive))
        << message.toStdString() << "\nholds \"" << english.toStdString() << "\"";
}

}  // namespace

TEST_F(SystemCause, NoMessageHoldsTheSystemsEnglishWhateverTheLocale)
{
    const std::vector<std::string> locales = englishLocales();
    ASSERT_FALSE(locales.empty());
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const std::string& locale : locales) {
        SCOPED_TRACE(locale);
        ASSERT_TRUE(std::setlocale(LC_ALL, locale.c_str()));
        for (const int error : answers) {
            SCOPED_TRACE(std::to_string(error));
            // The start: the lock refused once by the system, which an interruption or a lock held for a
            // moment only delays.
            freshStart();
            int calls = 0;
            files::FileLock::failureHook() = [&](const char* call) {
                return std::string(call) == "lock" && calls++ == 0 ? error : 0;
            };
            const bool started = startApp();
            files::FileLock::failureHook() = nullptr;
            EXPECT_EQ(started, error == EAGAIN || error == EACCES) << ui->messages.join('|').toStdString();
            for (const QString& message : ui->messages) expectNoSystemText(message, error);

            // During the run, on a local disk then on a share whose server stops answering: the file's
            // attributes unreadable at a search.
            for (const bool share : {false, true}) {
                SCOPED_TRACE(share ? "a share" : "a local disk");
                freshStart();
                databasefailures::onAShare(share);
                ASSERT_TRUE(startApp());
                {
                    databasefailures::FailingFrom failing(
                        *app->BaseAG, {databasefailures::Way::Unreadable, "", QString(), error, share});
                    failing.now();
                    RechercheW::Instance()->RecherchePB()->push();
                }
                databasefailures::onAShare(false);
                ASSERT_EQ(ui->messages.size(), 1);
                expectNoSystemText(ui->messages.first(), error);
                closeAllWindows();
            }
        }
    }
    std::setlocale(LC_ALL, before.c_str());
}
