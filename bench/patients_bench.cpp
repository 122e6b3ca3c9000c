// The patient-file window on files of several sizes, each made with the two bare tables
// before the program's first start (which adds the patient index): the search with empty
// criteria, a search on a name prefix, the selection of a patient and the save of a stored
// evaluation, each beside the bare SQLite statements that do the same work. The sizes are
// measured one after the other in one run, so their figures can be read side by side.
//
// Usage: patients_bench [--sizes 100000,1000000] [--per-patient 3] [--runs 5] [--name MAR]

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "app/App.h"
#include "app/DatabaseSchema.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"

namespace {

// Surnames are built from two or three of these syllables, so the default prefix "MAR" only
// matches names that start with "MA" followed by "RO" or "REAU": 1/20 × 2/20, about 1 patient in
// 200, or roughly 500 at 100,000 patients.
const char* const syllables[] = {"DU",   "MA",  "LE",  "RO",  "BER", "NAR", "TIN", "PON", "GAR", "MO",
                                 "REAU", "CHA", "VAL", "LOU", "FOR", "NI",  "SSE", "THI", "BAU", "ME"};
const char* const prenoms[] = {"Jean", "Marie", "Paul", "Louise", "Pierre", "Jeanne", "André", "Marguerite"};
// Each evaluation draws one of these names at random.
const char* const evaluateurs[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit"};

// For example, "DU" then "VAL" gives "DUVAL". Names may repeat, and the same syllable may appear
// twice in one name.
QByteArray surname(QRandomGenerator& rng)
{
    QByteArray name;
    // bounded(2) yields 0 or 1, so a name has 2 or 3 parts.
    const int parts = 2 + int(rng.bounded(2));
    for (int i = 0; i < parts; ++i) name += syllables[rng.bounded(int(std::size(syllables)))];
    return name;
}

// The explicit length and SQLITE_TRANSIENT make SQLite copy the bytes. The arrays passed in are
// mostly temporaries that are gone once the call returns.
void bindText(sqlite3_stmt* statement, int index, const QByteArray& text)
{
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// One prepared statement per table, reset for every row.
bool fill(sqlite3* db, int patients, int evaluations)
{
    // A fixed seed makes every run build the same names, dates and links, so the figures of
    // separate runs and sizes describe the same data.
    QRandomGenerator rng(20080821);
    sqlite3_stmt* patient = nullptr;
    sqlite3_stmt* grille = nullptr;
    // Both statements are prepared once. If either fails, ok is false, both loops are skipped and
    // the function returns false.
    bool ok = sqlite3_prepare_v2(db,
                                 "insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                                 "Age) values (?, ?, ?, ?, ?, ?, ?)",
                                 -1, &patient, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                                 "GIRLettre, nefaitpas, spontanement, totalement, correctement, "
                                 "habituellement, aucunpb) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 -1, &grille, nullptr) == SQLITE_OK;
    // Patient ids run 1 to patients in order; the evaluations below refer to them by that range.
    for (int id = 1; ok && id <= patients; ++id) {
        sqlite3_bind_int64(patient, 1, id);
        bindText(patient, 2, surname(rng));
        bindText(patient, 3, QByteArray(prenoms[rng.bounded(int(std::size(prenoms)))]));
        bindText(patient, 4, QByteArray::number(rng.bounded(200)) + " rue des Lilas");
        // The folder number repeats the id, so it is unique per patient.
        bindText(patient, 5, "D" + QByteArray::number(id));
        // Birth years are 1920 to 1949; storedDate keeps days at 28 or below, so every month is
        // valid.
        bindText(patient, 6, bench::storedDate(rng, 1920, 30).toUtf8());
        // Ages are 70 to 99.
        sqlite3_bind_int(patient, 7, 70 + int(rng.bounded(30)));
        // The reset lets the same statement take the next row's values. Every column is bound
        // again on each pass, so no value carries over.
        ok = sqlite3_step(patient) == SQLITE_DONE && sqlite3_reset(patient) == SQLITE_OK;
    }
    // Every row "aucun problème": a complete coding, which the evaluation window can save.
    QByteArray blank("0"), ticked("1");
    // Starting from one field and appending 23 gives 24 semicolon-separated fields, one per grid
    // row, e.g. "0;0;…;0".
    for (int row = 1; row < 24; ++row) {
        blank += ";0";
        ticked += ";1";
    }
    // Each evaluation goes to a random patient, so some patients get several and some none; the
    // save measure below has to search for patients that have one.
    for (int id = 1; ok && id <= evaluations; ++id) {
        const int gir = 1 + int(rng.bounded(6));
        sqlite3_bind_int64(grille, 1, id);
        // 1 + bounded(patients) covers ids 1 to patients.
        sqlite3_bind_int64(grille, 2, 1 + rng.bounded(patients));
        bindText(grille, 3, QByteArray(evaluateurs[rng.bounded(int(std::size(evaluateurs)))]));
        // Evaluation dates fall in 2009 to 2023.
        bindText(grille, 4, bench::storedDate(rng, 2009, 15).toUtf8());
        sqlite3_bind_int(grille, 5, gir);
        // Only GIR 5 and 6 get the letter "B"; the others store an empty text.
        bindText(grille, 6, gir >= 5 ? QByteArray("B") : QByteArray(""));
        // Columns 7 to 11 (nefaitpas to habituellement) are all zero, and only column 12 gets the
        // ones.
        for (int c = 7; c <= 11; ++c) bindText(grille, c, blank);
        bindText(grille, 12, ticked);
        ok = sqlite3_step(grille) == SQLITE_DONE && sqlite3_reset(grille) == SQLITE_OK;
    }
    // Both statements are finalized even after a failure.
    sqlite3_finalize(patient);
    sqlite3_finalize(grille);
    return ok;
}

// The patient-file window reads every cell as text.
int text(sqlite3* db, const QString& sql, const QVariantList& params = {})
{
    // Returns -1 when the statement cannot be prepared, otherwise the number of rows.
    return bench::bareQuery(db, sql, params, bench::ReadAs::Text);
}

// The trailing space lets callers append "where …" directly.
const QString patientsSql =
    QStringLiteral("select distinct IDPat,Nom,Prenom,DateNaissance,Adresse,Dossier,Age from Patients ");

// The statements of a save of a stored evaluation, on a connection of their own.
bool bareSave(sqlite3* db, qint64 idPatient, qint64 idGrille, int run)
{
    // The evaluator name changes with the run number, so each run writes a new value into the row.
    const QByteArray evaluateur = "Bench" + QByteArray::number(run);
    // Prepares, binds, steps past any rows and finalizes. It succeeds only when the statement runs
    // to SQLITE_DONE.
    auto step = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        bind(statement);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    };
    // The two reads and two writes share one transaction, so only the commit writes to disk.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && step("select IDPat from Patients where IDPat=?",
                    [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, idPatient); });
    // Every column is set to itself, so the row is rewritten without its data changing.
    ok = ok && step(
                   "update Patients set Nom=Nom, Prenom=Prenom, Adresse=Adresse, Dossier=Dossier, "
                   "DateNaissance=DateNaissance, Age=Age where IDPat=?",
                   [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, idPatient); });
    // The evaluation is looked up by both its id and its patient, matching the update's condition.
    ok = ok && step("select IDGrille from Grilles where IDGrille=? and IDPatient=?", [&](sqlite3_stmt* s) {
             sqlite3_bind_int64(s, 1, idGrille);
             sqlite3_bind_int64(s, 2, idPatient);
         });
    // Only Evaluateur takes a new value; the other columns are rewritten unchanged.
    ok = ok && step(
                   "update Grilles set Evaluateur=?, DateEvaluation=DateEvaluation, GIR=GIR, "
                   "GIRLettre=GIRLettre, nefaitpas=nefaitpas, spontanement=spontanement, "
                   "totalement=totalement, correctement=correctement, habituellement=habituellement, "
                   "aucunpb=aucunpb where IDGrille=? and IDPatient=?",
                   [&](sqlite3_stmt* s) {
                       bindText(s, 1, evaluateur);
                       sqlite3_bind_int64(s, 2, idGrille);
                       sqlite3_bind_int64(s, 3, idPatient);
                   });
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The rollback on failure keeps the connection from being left inside a transaction for the
    // next run.
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// Types the name, pushes the search button, then processes events, so whatever the push queued
// runs inside the timing.
void search(RechercheW* window, const QString& nom)
{
    window->NomEF()->setText(nom);
    window->RecherchePB()->push();
    QApplication::processEvents();
}

// Defaults used when the command line omits a flag.
struct Options {
    std::vector<int> sizes{100000};
    int perPatient = 3;
    int runs = 5;
    QString name = QStringLiteral("MAR");
};

// Arguments are read as flag and value pairs. An unknown flag is skipped together with its value,
// and a last flag without a value is ignored. A value that is not a number becomes 0.
Options optionsFrom(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (!std::strcmp(argv[i], "--sizes")) {
            o.sizes.clear();
            // Empty parts are dropped, so "100000,,1000000" gives two sizes.
            for (const QString& size : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                o.sizes.push_back(size.toInt());
        } else if (!std::strcmp(argv[i], "--per-patient")) {
            o.perPatient = value.toInt();
        } else if (!std::strcmp(argv[i], "--runs")) {
            // At least one run, so every median has a time to pick.
            o.runs = std::max(1, value.toInt());
        } else if (!std::strcmp(argv[i], "--name")) {
            o.name = value;
        }
    }
    return o;
}

// Builds a file of the given size, then times the four actions and their bare counterparts.
// Returns false on any failure, which makes main stop.
bool measure(int patients, const Options& o)
{
    const int runs = o.runs;
    std::printf("\n== %d patients, %d evaluations each ==\n", patients, o.perPatient);
    // Declared per size, so its destructor closes the bare connection and the program before the
    // next size starts.
    bench::FilledFile file;
    // Evaluations are patients × perPatient, e.g. 100,000 × 3 = 300,000.
    if (!file.startMadeBefore(patients, patients * o.perPatient,
                              {databaseschema::createPatients, databaseschema::createGrilles}, fill))
        return false;
    std::printf("start-up on the file made before (adds the index): %.0f ms\n", file.startMs());
    sqlite3* bare = file.bare();
    App& app = file.app();

    // Processing events after fetching the window lets it finish any queued work before the first
    // search.
    RechercheW* window = RechercheW::Instance();
    QApplication::processEvents();
    platform::ListBox* list = window->Listbox1();

    // Warm the file's pages before any timing.
    search(window, QString());

    // The empty search.
    const double all = bench::medianMs(runs, [&](int) { search(window, QString()); });
    // Read after the last empty search, so it counts every patient the window lists.
    const int listed = list->rowCount();
    // The window is compared with the sum of two statements: the ordered patient list and the
    // count of evaluations per patient.
    const double allPatientsBare =
        bench::medianMs(runs, [&](int) { text(bare, patientsSql + QStringLiteral(" order by Nom")); });
    const double groupedBare = bench::medianMs(runs, [&](int) {
        text(bare, QStringLiteral("select IDPatient, count(*) from Grilles group by IDPatient"));
    });
    std::printf(
        "empty search: %.1f ms, %d patients listed; bare queries %.1f ms (patients %.1f, grouped count "
        "%.1f); ratio %.2f (target 1.2 at 100,000)\n",
        all, listed, allPatientsBare + groupedBare, allPatientsBare, groupedBare,
        all / (allPatientsBare + groupedBare));

    // A search on a name prefix.
    const QString name = o.name;
    // One untimed search first, so every timed run starts with the same list already shown.
    search(window, name);
    const double named = bench::medianMs(runs, [&](int) { search(window, name); });
    const int namedListed = list->rowCount();
    const double namedBare = bench::medianMs(runs, [&](int) {
        text(bare, patientsSql + QStringLiteral("where Nom like ? order by Nom"), {name + QLatin1Char('%')});
    });
    std::printf(
        "search \"%s\": %.1f ms, %d patients listed; bare name query %.1f ms; ratio %.2f (target 2); "
        "the grouped count it used to add: %.1f ms\n",
        qPrintable(name), named, namedListed, namedBare, named / namedBare, groupedBare);

    // The selection of a patient, spread over the list of every patient.
    search(window, QString());
    std::vector<int> rows;
    // Picks the middle row of each of runs equal slices: row = listed × (2i+1) / (2 × runs). With
    // 100,000 rows and 5 runs this gives 10,000, 30,000, 50,000, 70,000 and 90,000. The qint64
    // keeps the product from overflowing int on large files.
    for (int i = 0; i < runs; ++i) rows.push_back(int((qint64(listed) * (2 * i + 1)) / (2 * runs)));
    const double select = bench::medianMs(runs, [&](int i) {
        list->setListIndex(rows[size_t(i)]);
        QApplication::processEvents();
    });
    const double selectBare = bench::medianMs(runs, [&](int i) {
        // Column 6 of the list holds the patient id. toLongLong makes it a LongLong variant, so
        // bareQuery binds it as an integer.
        const QVariantList id{list->cell(rows[size_t(i)], 6).toLongLong()};
        text(bare,
             QStringLiteral(
                 "select Nom, Prenom, Adresse, Dossier, DateNaissance, Age from Patients where IDPat = ?"),
             id);
        text(bare,
             QStringLiteral("select IDGrille, Evaluateur, DateEvaluation, GIR, GIRLettre from Grilles where "
                            "IDPatient = ? order by DateEvaluation"),
             id);
    });
    // The evaluation count is that of the last patient selected.
    std::printf(
        "patient selection: %.2f ms with %d evaluations listed; bare queries %.2f ms (target under 50 ms)\n",
        select, window->Listbox2()->rowCount(), selectBare);

    // The save of a stored evaluation while every patient is listed: the patients near the end
    // of the list, where a walk through the list would cost the most.
    std::vector<std::pair<qint64, qint64>> saved;  // patient, evaluation
    // Walks up from the last row until runs patients with at least one evaluation are found. Each
    // is paired with the id in column 3 of its first listed evaluation.
    for (int row = listed - 1; row >= 0 && int(saved.size()) < runs; --row) {
        list->setListIndex(row);
        QApplication::processEvents();
        if (window->Listbox2()->rowCount() > 0)
            saved.push_back({list->cell(row, 6).toLongLong(), window->Listbox2()->cell(0, 3).toLongLong()});
    }
    // With too few evaluations (e.g. --per-patient 0), the save cannot be timed.
    if (int(saved.size()) < runs) {
        std::fprintf(stderr, "not enough evaluations to save\n");
        return false;
    }
    double save = 0;
    {
        std::vector<double> times;
        for (const auto& [idPatient, idGrille] : saved) {
            // The patient is selected again by key and its evaluation is loaded before the timer
            // starts, so only the push of the save button is measured.
            list->setListIndex(list->rowWithKey(idPatient));
            QApplication::processEvents();
            app.IDGrilleEnCours = idGrille;
            window->ChargeGrille();
            QApplication::processEvents();
            Window1* evaluation = Window1::Instance();
            evaluation->EvaluateurEF()->setText(QStringLiteral("Bench"));
            QElapsedTimer timer;
            timer.start();
            evaluation->EnregistrerPB()->push();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            QApplication::processEvents();
        }
        std::sort(times.begin(), times.end());
        // Median taken as medianMs does: sort, then the middle element.
        save = times[times.size() / 2];
    }
    sqlite3* writer = nullptr;
    // A writable connection of its own, because the one from file.bare() is read-only.
    if (sqlite3_open(qPrintable(app.databaseFilePath()), &writer) != SQLITE_OK) return false;
    // The bare save runs on the same patient and evaluation pairs the window saved.
    const double saveBare = bench::medianMs(
        runs, [&](int i) { bareSave(writer, saved[size_t(i)].first, saved[size_t(i)].second, i); });
    sqlite3_close(writer);
    // The id of the last row, which a scan of column 6 reaches only after every other row.
    const QString last = list->cell(listed - 1, 6);
    const double walk = bench::medianMs(runs, [&](int) { list->rowWithCell(6, last); });
    std::printf(
        "save of a stored evaluation: %.1f ms; bare transaction %.1f ms; ratio %.2f (target 2); "
        "a walk through the list to the last row would add %.1f ms\n",
        save, saveBare, save / saveBare, walk);

    // The window is closed while the program is still started, before file's destructor closes it.
    window->close();
    QApplication::processEvents();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller chose one, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Read after QApplication is built, since QApplication removes the arguments Qt recognizes
    // from argv.
    const Options options = optionsFrom(argc, argv);
    // The first size that fails ends the program with status 1.
    for (const int patients : options.sizes)
        if (!measure(patients, options)) return 1;
    return 0;
}
