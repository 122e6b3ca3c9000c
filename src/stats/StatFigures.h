#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace files {
class Database;
}  // namespace files

// The dashboard's figures, computed from the database without any window: a statistics
// date in, the 79 numbers of the list and the weighted mean GIR (GMP) out.
namespace stats {

constexpr int RowCount = 79;
// Rows 0 to 8 count over the whole database, whatever the dates.
constexpr int WholeDatabaseRows = 9;
constexpr int BandCount = 10;

// The label of a row of the list (column 0), 0 to 78.
QString rowLabel(int row);
// The total row of an age band, 0 (under 50) to 9 (90 and over); its GIR g row follows
// it at + g.
int bandTotalRow(int band);

// The evaluation bound E: the day after the statistics date, as YYYY-MM-DD (a text just
// after the last day for 31/12/9999). An evaluation counts when its stored date is below it
// as text.
QString evaluationBound(const QDate& date);
// The birth bound T(years): the day after the date that many years before the statistics
// date. Someone born before it has reached that age on the date. The date N years before a
// 29 February is 28 February when that year has none, so the bound is 1 March.
QString birthBound(const QDate& date, int years);

struct Figures {
    std::array<int32_t, RowCount> values{};
    // None when no evaluation counts in the bands.
    std::optional<double> gmp;
};

// One statement of the computation with its bound values; listed so that the benchmark
// times the very same statements bare.
struct Query {
    QString sql;
    QVariantList params;
};
std::vector<Query> wholeDatabaseQueries();
Query bandQuery(const QDate& date);

// Rows 0 to 8 into figures; on a failed query, the row it was meant for (the first of the
// rows it fills), and the rows after it are left untouched.
std::optional<int> countWholeDatabase(files::Database& db, Figures& figures);
// Rows 9 to 78 and the GMP for the statistics date: each patient's latest evaluation dated
// on or before it, by the age band of his birth date. False when the query failed.
bool countBands(files::Database& db, const QDate& date, Figures& figures);

// The text of GMPST: the prefix and the GMP, or the empty text when there is none.
QString gmpText(const std::optional<double>& gmp);

}  // namespace stats
