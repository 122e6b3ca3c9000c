/*
 * Checks stats::exportText against two fixed texts, one for each layout. Both texts are built from
 * the same content: the rowLabel of every row, a few shown values with empty strings elsewhere, a
 * figures date, a GMP line and today's date. A third test switches the line end to CRLF. It then
 * requires the output to equal the LF output with each line feed replaced, and to have no line end
 * after the last line.
 */
#include <gtest/gtest.h>

#include "stats/StatExport.h"
#include "stats/StatFigures.h"

namespace {

// A few figures, the others hidden zeros; "0" stands for a zero shown.
stats::ExportContent content(stats::ExportLayout layout)
{
    // Row to value: rows 0 and 1 are the patient and evaluation totals, 8 the patients without
    // age, 9 the under-50 band, and 15, 22, 71 and 78 are GIR 6 rows under their bands.
    const std::map<int, QString> shown = {{0, "17"}, {1, "21"}, {7, "2"},  {8, "1"},  {9, "0"},  {15, "3"},
                                          {16, "4"}, {22, "5"}, {65, "6"}, {71, "7"}, {72, "8"}, {78, "9"}};
    stats::ExportContent c;
    c.layout = layout;
    c.figuresDate = "15/06/2024";
    for (int row = 0; row < stats::RowCount; ++row) {
        c.labels << stats::rowLabel(row);
        // Every row not in the map gets an empty string, which both layouts print as nothing after
        // the tab.
        c.values << (shown.count(row) ? shown.at(row) : QString());
    }
    // The GMP text ends both layouts, with no line end after it.
    c.gmp = QStringLiteral("GMP (GIR Moyen Pondéré) : 636.364");
    c.today = "20/06/2024";
    c.lineEnd = "\n";
    return c;
}

// clang-format off
const char* const liste =
    "Date : 15/06/2024\n"
    "Nombre total de patients :\t17\n"
    "Nombre total de grilles :\t21\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t2\n"
    "Nb de patients sans âge :\t1\n"
    "Nb de patients < 50 ans :\t0\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t3\n"
    "Nb de patients entre 50 et 54 ans :\t4\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t5\n"
    "Nb de patients entre 55 et 59 ans :\t\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t\n"
    "Nb de patients entre 60 et 64 ans :\t\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t\n"
    "Nb de patients entre 65 et 69 ans :\t\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t\n"
    "Nb de patients entre 70 et 74 ans :\t\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t\n"
    "Nb de patients entre 75 et 79 ans :\t\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t\n"
    "Nb de patients entre 80 et 84 ans :\t\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t\n"
    "Nb de patients entre 85 et 89 ans :\t6\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t7\n"
    "Nb de patients >=90 ans :\t8\n"
    " dont GIR 1 :\t\n"
    " dont GIR 2 :\t\n"
    " dont GIR 3 :\t\n"
    " dont GIR 4 :\t\n"
    " dont GIR 5 :\t\n"
    " dont GIR 6 :\t9\n"
    "GMP (GIR Moyen Pondéré) : 636.364";

// Today's date heads the table and the figures date comes before the bands. Each line holds a
// total followed by six GIR cells, so GIR 6 is the last cell: 2 on the evaluations line, 3 on the
// under-50 line.
const char* const tableau =
    "\tRépartition des patients par tranche d'âges et par GIR (Tableau édité le 20/06/2024 )\n"
    "Nombre de patients\t17\n"
    "Nombre de patients sans âge\t1\n"
    "\tNombre total\tGIR 1\tGIR 2\tGIR 3\tGIR 4\tGIR 5\tGIR 6\n"
    "Nombre total de grilles GIR\t21\t\t\t\t\t\t2\n"
    "\n"
    "En date du 15/06/2024 vous aviez :\n"
    "\tNombre total\tGIR 1\tGIR 2\tGIR 3\tGIR 4\tGIR 5\tGIR 6\n"
    "Age patient <50 ans\t0\t\t\t\t\t\t3\n"
    "Patients entre 50 et 54 ans\t4\t\t\t\t\t\t5\n"
    "Patients entre 55 et 59 ans\t\t\t\t\t\t\t\n"
    "Patients entre 60 et 64 ans\t\t\t\t\t\t\t\n"
    "Patients entre 65 et 69 ans\t\t\t\t\t\t\t\n"
    "Patients entre 70 et 74 ans\t\t\t\t\t\t\t\n"
    "Patients entre 75 et 79 ans\t\t\t\t\t\t\t\n"
    "Patients entre 80 et 84 ans\t\t\t\t\t\t\t\n"
    "Patients entre 85 et 89 ans\t6\t\t\t\t\t\t7\n"
    "Age patient >=90 ans\t8\t\t\t\t\t\t9\n"
    "\n"
    "GMP (GIR Moyen Pondéré) : 636.364";
// clang-format on

TEST(StatExport, ListeLayoutByteForByte)
{
    EXPECT_EQ(stats::exportText(content(stats::ExportLayout::Liste)), QString::fromUtf8(liste));
}

TEST(StatExport, TableauLayoutByteForByte)
{
    EXPECT_EQ(stats::exportText(content(stats::ExportLayout::Tableau)), QString::fromUtf8(tableau));
}

TEST(StatExport, EveryLineEndIsThePlatformsAndNoneEndsTheText)
{
    for (auto layout : {stats::ExportLayout::Liste, stats::ExportLayout::Tableau}) {
        stats::ExportContent c = content(layout);
        c.lineEnd = "\r\n";
        const QString text = stats::exportText(c);
        QString expected = stats::exportText(content(layout));
        // Valid only because the LF output contains no carriage return.
        expected.replace("\n", "\r\n");
        EXPECT_EQ(text, expected);
        // The last line, the GMP text, carries no line end.
        EXPECT_FALSE(text.endsWith("\r\n"));
    }
}

}  // namespace
