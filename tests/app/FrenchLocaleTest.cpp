#include <QFile>
#include <QFileSystemModel>
#include <QLocale>

#include "TestWait.h"
#include "platform/TextUtil.h"
#include "stats/StatFigures.h"
#include "support/AppFixture.h"

// Test programs set the locale as main does (tests/support/TestMain.cpp).
namespace {

using FrenchLocale = AppFixture;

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
