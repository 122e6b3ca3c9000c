// The statistics dashboard on a file of 100,000 patients and 300,000 evaluations: "Afficher"
// (queries, 79 cells and the GMP written, repainted) beside the bare SQLite statements that
// compute the same figures, run on the same file in the same process. The schema is the
// program's own: no index is added.
//
// Usage: stats_bench [patients] [evaluations] [runs]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "app/App.h"
#include "files/Database.h"
#include "platform/Folders.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "stats/StatFigures.h"
#include "stats/Stat_W.h"

namespace {

// Fills through the program's own Database with one execute per row, then a single commit at the
// end. Returns false at the first row that fails.
bool fill(files::Database& db, int patients, int evaluations)
{
    QRandomGenerator rng(20080821);
    for (int id = 1; id <= patients; ++id) {
        // One patient in twenty has no birth date, half of those an age.
        const bool born = rng.bounded(20) != 0;
        if (!db.execute(
                QStringLiteral("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                               "Age) values (?, ?, ?, ?, ?, ?, ?)"),
                {id, QStringLiteral("PATIENT%1").arg(id), QStringLiteral("Jean"),
                 QStringLiteral("%1 rue des Lilas").arg(rng.bounded(200)), QStringLiteral("D%1").arg(id),
                 born ? bench::storedDate(rng, 1915, 70) : QString(), born || rng.bounded(2) ? 0 : 80}))
            return false;
    }
    QString blank = QStringLiteral("0");
    // 24 zero fields, one per grid row, stored in all six box columns.
    for (int row = 1; row < 24; ++row) blank += QStringLiteral(";0");
    for (int id = 1; id <= evaluations; ++id) {
        const int gir = 1 + int(rng.bounded(6));
        if (!db.execute(
                QStringLiteral("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                               "GIRLettre, nefaitpas, spontanement, totalement, correctement, "
                               "habituellement, aucunpb) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, 1 + int(rng.bounded(patients)), QStringLiteral("Martin"),
                 bench::storedDate(rng, 2009, 15), gir, gir >= 5 ? QStringLiteral("B") : QString(), blank,
                 blank, blank, blank, blank, blank}))
            return false;
    }
    return db.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The names follow the order of the Sizes fields: patients, evaluations, runs.
    const auto [patients, evaluations, runs] = bench::sizesFrom(argc, argv);

    bench::FilledFile file;
    if (!file.start(patients, evaluations, fill)) return 1;
    sqlite3* bare = file.bare();

    // Opening computes the figures once, which also warms the file's pages.
    QElapsedTimer timer;
    // The opening time covers creating the window and the events it queues, including its first
    // computation of the figures.
    timer.start();
    Stat_W* window = Stat_W::Instance();
    QApplication::processEvents();
    const double opening = double(timer.nsecsElapsed()) / 1e6;
    // Taken once, so every bare run of the band query uses the same date.
    const QDate date = platform::today();

    // Each run pushes the Afficher button and lets the repaint finish before the timer stops.
    const double afficher = bench::medianMs(runs, [&](int) {
        window->PushButton5()->push();
        QApplication::processEvents();
    });
    // The whole-database queries plus the age-band query for today are timed one by one; the
    // printed labels read the first four medians in this order.
    std::vector<stats::Query> queries = stats::wholeDatabaseQueries();
    queries.push_back(stats::bandQuery(date));
    std::vector<double> each(queries.size());
    // Each query keeps its own median; the bare total is the sum of those medians.
    for (size_t i = 0; i < queries.size(); ++i)
        each[i] = bench::medianMs(runs, [&](int) {
            bench::bareQuery(bare, queries[i].sql, queries[i].params, bench::ReadAs::Integer);
        });
    double bareTotal = 0;
    for (double t : each) bareTotal += t;

    std::printf("opening the dashboard: %.1f ms\n", opening);
    std::printf(
        "Afficher: %.1f ms; bare queries %.1f ms (patients %.1f, evaluations and GIR %.1f, without age %.1f, "
        "bands %.1f); ratio %.2f (target 2, under 1000 ms)\n",
        afficher, bareTotal, each[0], each[1], each[2], each[3], afficher / bareTotal);
    // Rows 0, 1, 9 and 72 of the general list are printed as the patients, evaluations, under-50
    // and 90-and-over figures, so the dashboard's figures can be checked against the data.
    std::printf("figures: %s patients, %s evaluations, under 50: %s, 90 and over: %s; %s\n",
                qPrintable(window->ListeGeneraleLB()->cell(0, 1)),
                qPrintable(window->ListeGeneraleLB()->cell(1, 1)),
                qPrintable(window->ListeGeneraleLB()->cell(9, 1)),
                qPrintable(window->ListeGeneraleLB()->cell(72, 1)), qPrintable(window->GMPST()->text()));

    window->close();
    return 0;
}
