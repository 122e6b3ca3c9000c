#include "stats/StatFigures.h"

#include "files/Database.h"
#include "platform/TextUtil.h"

namespace stats {

namespace {

const int weights[7] = {0, 1000, 840, 660, 420, 250, 70};

// The lowest birth date of the oldest band: a missing birth date (the empty text) lies
// below it as text, so a patient without one falls in no band.
const QString earliestBirth = QStringLiteral("1000-01-01");

// The age that starts band b (1 to 9): 50, 55, ... 90.
int bandStartAge(int band) { return 45 + 5 * band; }

}  // namespace

QString rowLabel(int row)
{
    static const QStringList labels = [] {
        QStringList l;
        const QStringList girRows = {QStringLiteral(" dont GIR 1 :"), QStringLiteral(" dont GIR 2 :"),
                                     QStringLiteral(" dont GIR 3 :"), QStringLiteral(" dont GIR 4 :"),
                                     QStringLiteral(" dont GIR 5 :"), QStringLiteral(" dont GIR 6 :")};
        l << QStringLiteral("Nombre total de patients :") << QStringLiteral("Nombre total de grilles :");
        l << girRows;
        l << QStringLiteral("Nb de patients sans âge :");
        l << QStringLiteral("Nb de patients < 50 ans :") << girRows;
        for (int k = 0; k < 8; ++k) {
            l << QStringLiteral("Nb de patients entre %1 et %2 ans :").arg(50 + 5 * k).arg(54 + 5 * k);
            l << girRows;
        }
        l << QStringLiteral("Nb de patients >=90 ans :") << girRows;
        return l;
    }();
    return labels.value(row);
}

int bandTotalRow(int band) { return 9 + 7 * band; }

QString evaluationBound(const QDate& date)
{
    // The day after 31/12/9999 would be written with five digits and sort below every date;
    // "9999-12-32" sorts right after every text of that last day.
    if (date >= QDate(9999, 12, 31)) return QStringLiteral("9999-12-32");
    return platform::sqlDate(date.addDays(1));
}

QString birthBound(const QDate& date, int years)
{
    // QDate::addYears keeps the month and day, and turns a 29 February into the 28th.
    return platform::sqlDate(date.addYears(-years).addDays(1));
}

std::vector<Query> wholeDatabaseQueries()
{
    // The six GIR counts share one pass over the evaluations.
    return {
        {QStringLiteral("SELECT count(*) FROM Patients"), {}},
        {QStringLiteral("SELECT count(*), count(*) FILTER (WHERE GIR = 1), count(*) FILTER (WHERE GIR = 2), "
                        "count(*) FILTER (WHERE GIR = 3), count(*) FILTER (WHERE GIR = 4), "
                        "count(*) FILTER (WHERE GIR = 5), count(*) FILTER (WHERE GIR = 6) FROM Grilles"),
         {}},
        {QStringLiteral("SELECT count(*) FROM Patients WHERE DateNaissance = '' AND Age = 0"), {}},
    };
}

Query bandQuery(const QDate& date)
{
    // One pass over the evaluations dated before E, grouped by patient: with a single max()
    // SQLite takes the other columns (GIR) from the row that holds the maximum. The key
    // orders by the date as text (char(1) keeps a shorter date below a longer one it
    // begins), then by IDGrille, so that among same-day evaluations the last saved wins.
    // Only then are the GIRs outside 1 to 6 left out: such a latest evaluation counts nowhere.
    // The band comes from the birth date compared as text with the bounds.
    // Grouping through the index on IDPatient would read the table in index order, page by
    // page at random: one pass over the table and a sort is three times faster.
    QString bands;
    for (int band = 0; band < BandCount - 1; ++band)
        bands += QStringLiteral(" WHEN A.DateNaissance >= ?%1 THEN %2").arg(band + 2).arg(band);
    Query q;
    q.sql = QStringLiteral(
                "SELECT band, GIR, count(*) FROM ("
                "SELECT L.GIR AS GIR, CASE") +
            bands +
            QStringLiteral(
                " ELSE 9 END AS band FROM ("
                "SELECT IDPatient, GIR, max(DateEvaluation || char(1) || printf('%020d', IDGrille)) "
                "FROM Grilles NOT INDEXED WHERE DateEvaluation < ?1 GROUP BY IDPatient"
                ") L CROSS JOIN Patients A ON A.IDPat = L.IDPatient WHERE A.DateNaissance >= ?11"
                ") WHERE GIR IN (1, 2, 3, 4, 5, 6) GROUP BY band, GIR");
    q.params << evaluationBound(date);
    for (int band = 1; band < BandCount; ++band) q.params << birthBound(date, bandStartAge(band));
    q.params << earliestBirth;
    return q;
}

std::optional<int> countWholeDatabase(files::Database& db, Figures& figures)
{
    const std::vector<Query> queries = wholeDatabaseQueries();
    // The rows each query fills, in the order of its columns.
    const std::vector<std::vector<int>> rows = {{0}, {1, 2, 3, 4, 5, 6, 7}, {8}};
    for (size_t i = 0; i < queries.size(); ++i) {
        bool answered = false;
        const bool ok = db.select(queries[i].sql, queries[i].params, [&](const files::Row& row) {
            if (answered || row.columnCount() < int(rows[i].size())) return;
            for (size_t c = 0; c < rows[i].size(); ++c)
                figures.values[rows[i][c]] = int32_t(row.integer(int(c)));
            answered = true;
        });
        if (!ok || !answered) return rows[i].front();
    }
    return std::nullopt;
}

bool countBands(files::Database& db, const QDate& date, Figures& figures)
{
    std::array<std::array<int32_t, 7>, BandCount> counts{};
    const Query q = bandQuery(date);
    const bool ok = db.select(q.sql, q.params, [&](const files::Row& row) {
        const qint64 band = row.integer(0);
        const qint64 gir = row.integer(1);
        if (band < 0 || band >= BandCount || gir < 1 || gir > 6) return;
        counts[size_t(band)][size_t(gir)] += int32_t(row.integer(2));
    });
    if (!ok) return false;

    std::array<qint64, 7> overall{};
    for (int band = 0; band < BandCount; ++band) {
        int32_t total = 0;
        for (int gir = 1; gir <= 6; ++gir) {
            figures.values[size_t(bandTotalRow(band) + gir)] = counts[size_t(band)][size_t(gir)];
            total += counts[size_t(band)][size_t(gir)];
            overall[size_t(gir)] += counts[size_t(band)][size_t(gir)];
        }
        figures.values[size_t(bandTotalRow(band))] = total;
    }
    qint64 weighted = 0;
    qint64 counted = 0;
    for (int gir = 1; gir <= 6; ++gir) {
        weighted += weights[gir] * overall[size_t(gir)];
        counted += overall[size_t(gir)];
    }
    figures.gmp = counted == 0 ? std::nullopt : std::optional<double>(double(weighted) / double(counted));
    return true;
}

QString gmpText(const std::optional<double>& gmp)
{
    if (!gmp) return QString();
    return QStringLiteral("GMP (GIR Moyen Pondéré) : ") + QString::number(*gmp);
}

}  // namespace stats
