#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "StatFixture.h"
#include "stats/StatFigures.h"

namespace {

class StatFigures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.create(dir.filePath(QStringLiteral("stats.rsd"))));
        ASSERT_TRUE(statfixture::createTables(db));
    }

    // Every value of the 79 rows, from the non-zero ones.
    static std::array<int32_t, stats::RowCount> expected(const std::map<int, int>& bands)
    {
        std::array<int32_t, stats::RowCount> values{};
        for (const auto& [row, value] : statfixture::wholeDatabase) values[size_t(row)] = value;
        for (const auto& [row, value] : bands) values[size_t(row)] = value;
        return values;
    }

    QTemporaryDir dir;
    files::Database db;
};

TEST(StatBounds, BirthAndEvaluationBoundsIncludingThe29thOfFebruary)
{
    struct Case {
        QDate date;
        int years;
        const char* bound;
    };
    const Case cases[] = {
        {QDate(2024, 6, 15), 50, "1974-06-16"},
        {QDate(2024, 12, 31), 90, "1935-01-01"},
        // The date 50 years before a 29 February of a year that has none is the 28th:
        // someone born on 1 March 1974 is 50 only on 1 March 2024.
        {QDate(2024, 2, 29), 50, "1974-03-01"},
        {QDate(2024, 2, 29), 52, "1972-03-01"},
        // Born a 29 February: still 49 on 28 February of a common year, 50 on 1 March.
        {QDate(2022, 2, 28), 50, "1972-02-29"},
        {QDate(2022, 3, 1), 50, "1972-03-02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.years));
        EXPECT_EQ(stats::birthBound(c.date, c.years), QLatin1String(c.bound));
    }
    EXPECT_EQ(stats::evaluationBound(QDate(2024, 12, 31)), "2025-01-01");
    EXPECT_EQ(stats::evaluationBound(QDate(2024, 2, 28)), "2024-02-29");
    // The last day the field accepts: its evaluations and every earlier one lie below.
    const QString last = stats::evaluationBound(QDate(9999, 12, 31));
    EXPECT_LT(QStringLiteral("9999-12-31 23:59:59"), last);
}

TEST(StatLabels, TheSeventyNineLabels)
{
    QStringList girs;
    for (int g = 1; g <= 6; ++g) girs << QStringLiteral(" dont GIR %1 :").arg(g);
    QStringList labels = {"Nombre total de patients :", "Nombre total de grilles :"};
    labels << girs << QStringLiteral("Nb de patients sans âge :") << "Nb de patients < 50 ans :" << girs;
    for (int from = 50; from <= 85; from += 5)
        labels << QStringLiteral("Nb de patients entre %1 et %2 ans :").arg(from).arg(from + 4) << girs;
    labels << "Nb de patients >=90 ans :" << girs;
    ASSERT_EQ(labels.size(), stats::RowCount);
    for (int row = 0; row < stats::RowCount; ++row) EXPECT_EQ(stats::rowLabel(row), labels[row]) << row;
    EXPECT_EQ(stats::bandTotalRow(0), 9);
    EXPECT_EQ(stats::bandTotalRow(9), 72);
}

TEST(StatGmp, TextOfTheWeightedMean)
{
    EXPECT_EQ(stats::gmpText(2070.0 / 3), QStringLiteral("GMP (GIR Moyen Pondéré) : 690"));
    EXPECT_EQ(stats::gmpText(7000.0 / 11), QStringLiteral("GMP (GIR Moyen Pondéré) : 636.364"));
    EXPECT_EQ(stats::gmpText(std::nullopt), QString());
}

TEST_F(StatFigures, EmptyFileGivesZerosAndNoGmp)
{
    stats::Figures figures;
    figures.values.fill(-1);
    figures.gmp = 1;
    EXPECT_EQ(stats::countWholeDatabase(db, figures), std::nullopt);
    ASSERT_TRUE(stats::countBands(db, QDate(2024, 6, 15), figures));
    for (int row = 0; row < stats::RowCount; ++row) EXPECT_EQ(figures.values[size_t(row)], 0) << row;
    EXPECT_EQ(figures.gmp, std::nullopt);
}

TEST_F(StatFigures, LatestEvaluationOfEachPatientByBandAndGir)
{
    ASSERT_TRUE(statfixture::fill(db));
    struct Case {
        QDate date;
        std::map<int, int> bands;
        QString gmp;
    };
    const Case cases[] = {
        // Birthdays at 50, 55 and 90 on the date; an evaluation on the date counts, one after
        // it does not; same-day evaluations count once, the last saved; GIR 0 and 7 nowhere.
        {QDate(2024, 6, 15), statfixture::bands20240615, "GMP (GIR Moyen Pondéré) : 636.364"},
        // Later: patient 9's second evaluation, patients 2 and 5 a band older.
        {QDate(2024, 8, 1),
         {{9, 1},
          {14, 1},
          {16, 3},
          {18, 2},
          {19, 1},
          {23, 1},
          {27, 1},
          {44, 2},
          {47, 1},
          {48, 1},
          {51, 1},
          {56, 1},
          {58, 1},
          {59, 1},
          {72, 2},
          {73, 2}},
         "GMP (GIR Moyen Pondéré) : 667.273"},
        // Earlier: patient 10's first evaluation and patient 13's GIR 2 count; patient 15,
        // born a 29 February, is still 49 on 28 February of a common year...
        {QDate(2022, 2, 28),
         {{9, 2},
          {11, 1},
          {14, 1},
          {16, 1},
          {20, 1},
          {30, 1},
          {32, 1},
          {44, 2},
          {47, 1},
          {48, 1},
          {51, 1},
          {52, 1}},
         "GMP (GIR Moyen Pondéré) : 632.857"},
        // ... and 50 on 1 March.
        {QDate(2022, 3, 1),
         {{9, 1},
          {14, 1},
          {16, 2},
          {18, 1},
          {20, 1},
          {30, 1},
          {32, 1},
          {44, 2},
          {47, 1},
          {48, 1},
          {51, 1},
          {52, 1}},
         "GMP (GIR Moyen Pondéré) : 632.857"},
        // Before every dated evaluation only the undated ones count.
        {QDate(2000, 1, 1), {{9, 2}, {10, 1}, {13, 1}}, "GMP (GIR Moyen Pondéré) : 710"},
        // The first day the field accepts: the same, everyone yet to be born is under 50.
        {QDate(1, 1, 1), {{9, 2}, {10, 1}, {13, 1}}, "GMP (GIR Moyen Pondéré) : 710"},
        // The last: every latest evaluation counts, everyone born is 90 or over.
        {QDate(9999, 12, 31),
         {{72, 12}, {73, 3}, {74, 2}, {75, 2}, {76, 3}, {77, 2}},
         "GMP (GIR Moyen Pondéré) : 646.667"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        stats::Figures figures;
        EXPECT_EQ(stats::countWholeDatabase(db, figures), std::nullopt);
        ASSERT_TRUE(stats::countBands(db, c.date, figures));
        const auto want = expected(c.bands);
        for (int row = 0; row < stats::RowCount; ++row)
            EXPECT_EQ(figures.values[size_t(row)], want[size_t(row)]) << "row " << row;
        EXPECT_EQ(stats::gmpText(figures.gmp), c.gmp);
    }
}

TEST_F(StatFigures, DatesAreComparedAsStoredText)
{
    // A date stored without its time still orders by its text: the longer text of the
    // same day is the later one, and a birth date stored short falls in the same band.
    ASSERT_TRUE(
        db.execute(QStringLiteral("insert into Patients (IDPat, DateNaissance, Age) values (1, "
                                  "'1974-06-15', 0)")));
    ASSERT_TRUE(
        db.execute(QStringLiteral("insert into Grilles (IDGrille, IDPatient, DateEvaluation, GIR) "
                                  "values (2, 1, '2024-06-15 00:00:00', 3), (1, 1, '2024-06-15', 1)")));
    ASSERT_TRUE(db.commit());
    stats::Figures figures;
    ASSERT_TRUE(stats::countBands(db, QDate(2024, 6, 15), figures));
    EXPECT_EQ(figures.values[16], 1);
    EXPECT_EQ(figures.values[19], 1) << "the evaluation with the longer date text is the latest";
}

TEST_F(StatFigures, AFailedQueryNamesItsRow)
{
    ASSERT_TRUE(statfixture::fill(db));
    struct Case {
        const char* sqlPart;
        int row;
    };
    for (const Case& c :
         {Case{"SELECT count(*) FROM Patients", 0}, Case{"FROM Grilles", 1}, Case{"DateNaissance = ''", 8}}) {
        SCOPED_TRACE(c.sqlPart);
        const QString part = QString::fromLatin1(c.sqlPart);
        db.failureHook = [part](const QString& sql) { return sql.contains(part) ? 1 : 0; };
        stats::Figures figures;
        EXPECT_EQ(stats::countWholeDatabase(db, figures), std::optional<int>(c.row));
    }
    db.failureHook = [](const QString& sql) { return sql.contains("GROUP BY band") ? 1 : 0; };
    stats::Figures figures;
    EXPECT_FALSE(stats::countBands(db, QDate(2024, 6, 15), figures));
}

}  // namespace
