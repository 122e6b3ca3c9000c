// The patient-file window on a file of 100,000 patients and 300,000 evaluations: the search
// with empty criteria (queries, list filled, repainted) and the selection of a patient
// (queries, evaluation list filled), each beside the bare SQLite queries that fetch the same
// rows. The schema is the program's own: no index is added.
//
// Usage: patients_bench [patients] [evaluations] [runs]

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
#include "patients/RechercheW.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"

namespace {

const char* const syllables[] = {"DU",   "MA",  "LE",  "RO",  "BER", "NAR", "TIN", "PON", "GAR", "MO",
                                 "REAU", "CHA", "VAL", "LOU", "FOR", "NI",  "SSE", "THI", "BAU", "ME"};
const char* const prenoms[] = {"Jean", "Marie", "Paul", "Louise", "Pierre", "Jeanne", "André", "Marguerite"};
const char* const evaluateurs[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit"};

QString surname(QRandomGenerator& rng)
{
    QString name;
    const int parts = 2 + int(rng.bounded(2));
    for (int i = 0; i < parts; ++i) name += QLatin1String(syllables[rng.bounded(int(std::size(syllables)))]);
    return name;
}

bool fill(platform::Database& db, int patients, int evaluations)
{
    QRandomGenerator rng(20080821);
    for (int id = 1; id <= patients; ++id) {
        if (!db.execute(
                QStringLiteral("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                               "Age) values (?, ?, ?, ?, ?, ?, ?)"),
                {id, surname(rng), QLatin1String(prenoms[rng.bounded(int(std::size(prenoms)))]),
                 QStringLiteral("%1 rue des Lilas").arg(rng.bounded(200)), QStringLiteral("D%1").arg(id),
                 bench::storedDate(rng, 1920, 30), 70 + int(rng.bounded(30))}))
            return false;
    }
    QString blank = QStringLiteral("0");
    for (int row = 1; row < 24; ++row) blank += QStringLiteral(";0");
    for (int id = 1; id <= evaluations; ++id) {
        const int gir = 1 + int(rng.bounded(6));
        if (!db.execute(
                QStringLiteral("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                               "GIRLettre, nefaitpas, spontanement, totalement, correctement, "
                               "habituellement, aucunpb) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, 1 + int(rng.bounded(patients)),
                 QLatin1String(evaluateurs[rng.bounded(int(std::size(evaluateurs)))]),
                 bench::storedDate(rng, 2009, 15), gir, gir >= 5 ? QStringLiteral("B") : QString(), blank,
                 blank, blank, blank, blank, blank}))
            return false;
    }
    return db.commit();
}

// The patient-file window reads every cell as text.
int text(sqlite3* db, const char* sql, const QVariant& id = QVariant())
{
    return bench::bareQuery(db, QString::fromUtf8(sql), id.isValid() ? QVariantList{id} : QVariantList{},
                            bench::ReadAs::Text);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto [patients, evaluations, runs] = bench::sizesFrom(argc, argv);

    bench::FilledFile file;
    if (!file.start(patients, evaluations, fill)) return 1;
    sqlite3* bare = file.bare();

    RechercheW* window = RechercheW::Instance();
    QApplication::processEvents();
    platform::ListBox* list = window->Listbox1();

    // Warm the file's pages before any timing.
    window->RecherchePB()->push();
    QApplication::processEvents();

    const double search = bench::medianMs(runs, [&](int) {
        window->RecherchePB()->push();
        QApplication::processEvents();
    });
    const int listed = list->rowCount();
    int bareRows = 0;
    const double patientsBare = bench::medianMs(runs, [&](int) {
        bareRows = text(bare,
                        "select distinct IDPat,Nom,Prenom,DateNaissance,Adresse,Dossier,Age from Patients "
                        " order by Nom");
    });
    const double countsBare = bench::medianMs(
        runs, [&](int) { text(bare, "select IDPatient, count(*) from Grilles group by IDPatient"); });
    const double searchBare = patientsBare + countsBare;

    // Patients spread over the list, selected in turn so that each selection changes it.
    std::vector<int> rows;
    for (int i = 0; i < runs; ++i) rows.push_back(int((qint64(listed) * (2 * i + 1)) / (2 * runs)));
    const double select = bench::medianMs(runs, [&](int i) {
        list->setListIndex(rows[size_t(i)]);
        QApplication::processEvents();
    });
    const double selectBare = bench::medianMs(runs, [&](int i) {
        const qint64 id = list->cell(rows[size_t(i)], 6).toLongLong();
        text(bare, "select Nom, Prenom, Adresse, Dossier, DateNaissance, Age from Patients where IDPat = ?",
             id);
        text(bare,
             "select IDGrille, Evaluateur, DateEvaluation, GIR, GIRLettre from Grilles where IDPatient = ? "
             "order by DateEvaluation",
             id);
    });

    std::printf(
        "search, empty criteria: %.1f ms with the list of %d patients; bare queries %.1f ms (patients "
        "%.1f ms, %d rows; counts %.1f ms); ratio %.2f (target 2, under 1000 ms)\n",
        search, listed, searchBare, patientsBare, bareRows, countsBare, search / searchBare);
    std::printf(
        "patient selection: %.1f ms with %d evaluations listed; bare queries %.1f ms; ratio %.2f "
        "(target 1.5)\n",
        select, window->Listbox2()->rowCount(), selectBare, select / selectBare);

    window->close();
    return 0;
}
