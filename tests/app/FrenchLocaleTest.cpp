#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QProcess>
#include <csignal>
#include <optional>

#include "TestWait.h"
#include "platform/TextUtil.h"
#include "stats/StatFigures.h"
#include "support/AppFixture.h"

// Test programs set the locale as main does (tests/support/TestMain.cpp).
namespace {

using FrenchLocale = AppFixture;

// A variable's value, or "<not set>".
QString variableIn(const QByteArrayList& environment, const QByteArray& name)
{
    for (const QByteArray& entry : environment)
        if (entry.startsWith(name + '=')) return QString::fromLocal8Bit(entry.mid(name.size() + 1));
    return QStringLiteral("<not set>");
}

// As the user started this program: the system keeps the environment a program was started with.
QString givenToThisProgram(const QByteArray& name)
{
    QFile initial(QStringLiteral("/proc/self/environ"));
    if (!initial.open(QIODevice::ReadOnly)) return QStringLiteral("<unknown>");
    return variableIn(initial.readAll().split('\0'), name);
}

// As a program that this one starts (a browser, a mail client) gets it.
QString seenByAProgramStarted(const QByteArray& name)
{
    QProcess env;
    env.start(QStringLiteral("env"), {QStringLiteral("-0")});
    if (!env.waitForFinished()) return QStringLiteral("<env did not run>");
    return variableIn(env.readAllStandardOutput().split('\0'), name);
}

// How a program that this one starts finds the signal: ignored or not, as its status says.
QString aProgramStartedFinds(int signal)
{
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("^SigIgn:"), QStringLiteral("/proc/self/status")});
    if (!grep.waitForFinished()) return QStringLiteral("<grep did not run>");
    bool read = false;
    const qulonglong ignored =
        grep.readAllStandardOutput().split(':').value(1).trimmed().toULongLong(&read, 16);
    if (!read) return QStringLiteral("<no status>");
    return (ignored >> (signal - 1)) & 1 ? QStringLiteral("ignored") : QStringLiteral("not ignored");
}

}  // namespace

TEST_F(FrenchLocale, TheFileDialogListsSizesAndDatesInFrench)
{
    EXPECT_EQ(QLocale().name(), "fr_FR");
    // Qt's file dialog lists a folder through this model, which formats with the system locale.
    const QString path = home->path() + "/export.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.close();
    const QDateTime modified(QDate(2026, 12, 14), QTime(9, 5));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileSystemModel model;
    model.setRootPath(home->path());
    ASSERT_TRUE(waitFor(
        [&] { return model.index(path).isValid() && !model.index(path, 1).data().toString().isEmpty(); }));
    EXPECT_EQ(model.index(path, 1).data().toString(), "1,50 Kio");
    EXPECT_EQ(model.index(path, 3).data().toString(), "14/12/2026 09:05");
}

TEST_F(FrenchLocale, TheProgramsOwnTextsKeepTheirFormats)
{
    EXPECT_EQ(platform::frenchDate(QDate(2026, 12, 14)), "14/12/2026");
    EXPECT_EQ(app->FrenchDate("2026-12-14 00:00:00"), "14/12/2026");
    EXPECT_EQ(platform::sqlDate(QDate(2026, 12, 4)), "2026-12-04");
    // A dot, not the French comma, and no group separator.
    EXPECT_EQ(stats::gmpText(540.218), QString::fromUtf8("GMP (GIR Moyen Pondéré) : 540.218"));
    EXPECT_EQ(stats::gmpText(1000), QString::fromUtf8("GMP (GIR Moyen Pondéré) : 1000"));
}

TEST_F(FrenchLocale, TheProgramsItStartsGetTheUsersOwnLocaleAndSignals)
{
    for (const QByteArray name : {"LC_ALL", "LANG", "LANGUAGE", "LC_MESSAGES", "LC_TIME"})
        EXPECT_EQ(seenByAProgramStarted(name), givenToThisProgram(name)) << name.constData();
    // The program's own handling of a file-size limit is no part of theirs.
    EXPECT_EQ(aProgramStartedFinds(SIGXFSZ), "not ignored");
    // While Qt keeps the French it read at start-up.
    EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 14), QLocale::ShortFormat), "14/12/2026");
    EXPECT_EQ(QLocale::system().formattedDataSize(1536), "1,50 Kio");
}

// The same start-up under other users' settings, in a fresh test program.
TEST(FrenchLocaleForEveryUser, TheDialogsSpeakFrenchAndStartedProgramsTheUsersLanguage)
{
    const struct {
        const char* what;
        std::optional<QString> lcAll;
        std::optional<QString> language;
    } users[] = {
        {"a German desktop", std::nullopt, std::nullopt},
        // Qt takes LANGUAGE's first entry over the locale that LC_ALL names.
        {"a German desktop with its LANGUAGE", std::nullopt, QStringLiteral("de")},
        {"a desktop with its own LC_ALL", QStringLiteral("C.UTF-8"), QStringLiteral("de:en")},
    };
    for (const auto& user : users) {
        SCOPED_TRACE(user.what);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        for (const auto& [name, value] : {std::pair(QStringLiteral("LC_ALL"), user.lcAll),
                                          std::pair(QStringLiteral("LANGUAGE"), user.language)}) {
            if (value)
                environment.insert(name, *value);
            else
                environment.remove(name);
        }
        QProcess tests;
        tests.setProcessEnvironment(environment);
        tests.setProcessChannelMode(QProcess::MergedChannels);
        tests.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FrenchLocale.TheFileDialogListsSizesAndDatesInFrench:"
                                    "FrenchLocale.TheProgramsItStartsGetTheUsersOwnLocaleAndSignals")});
        ASSERT_TRUE(tests.waitForFinished(120000));
        const QString output = QString::fromUtf8(tests.readAll());
        EXPECT_EQ(tests.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 2 tests."))) << output.toStdString();
    }
}
