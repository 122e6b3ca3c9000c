/*
 * Checks evaluationsave's saving of a patient and its evaluation grid against the database started
 * by AppFixture, and its rules for name, age and GIR. The fixture stores patients 1 and 2, each
 * with one grid (11 and 21). It then calls save with padded fields and a callback that prepares
 * the boxes and counts its calls. Tests read both tables back through dump, whose rows come out as
 * patient 1, patient 2, grid 11, grid 21, so before[0] to before[3] name those rows. Failures are
 * forced by a bad date, a temporary trigger or the database's failureHook; every case must leave
 * the dump unchanged and no transaction open.
 */
#include <QStringList>

#include "files/Database.h"
#include "patients/EvaluationSave.h"
#include "support/AppFixture.h"

using evaluationsave::Fields;
using evaluationsave::Outcome;
using End = evaluationsave::Outcome::End;

namespace {

// Two different box strings, so the stored rows show which of the six grid columns received which
// string.
const QString blank = "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";
const QString coded = "1;0;1;0;1;0;1;0;1;0;1;0;1;0;1;0;1;0;1;0;1;0;1;0";

// The callback's order reaches the columns as the expected rows show: coded lands in nefaitpas and
// totalement, blank in spontanement, correctement, habituellement and aucunpb.
storedcolumns::SixChaines someBoxes() { return {coded, blank, coded, blank, blank, blank}; }

// Every row of both tables, with the storage class of each value, in id order.
QStringList dump(files::Database& db)
{
    QStringList rows;
    for (const char* table : {"Patients order by IDPat", "Grilles order by IDGrille"}) {
        db.select(QStringLiteral("select * from ") + table, {}, [&](const files::Row& r) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c)
                cells << (r.isNull(c) ? QStringLiteral("NULL") : r.value(c).toString());
            // section(' ', 0, 0) keeps the word before the first space, so a row reads "Patients:
            // 1|DUPONT|..." and a null cell is written NULL, which keeps it apart from an empty
            // text.
            rows << QString::fromLatin1(table).section(' ', 0, 0) + ": " + cells.join('|');
        });
    }
    return rows;
}

// Returns the SQLite storage class name of the one value the query selects, so a test can tell an
// empty text from a null.
QString typeOf(files::Database& db, const QString& sql, qint64 id) { return db.scalar(sql, {id}).toString(); }

class EvaluationSave : public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApp());
        // BaseAG is the database the started app opened; the fixture only keeps a raw pointer to
        // it and never owns it.
        db = app->BaseAG.get();
        // Patient 2 has an empty birth date and age 0, the shape a save writes when those fields
        // are left blank.
        ASSERT_TRUE(
            db->execute("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, Age) "
                        "values (1, 'DUPONT', 'Jean', 'rue A', 'A1', '1935-02-03 00:00:00', 85), "
                        "(2, 'DURAND', 'Marie', 'rue B', 'B2', '', 0)"));
        // Both grids start with blank in all six box columns; grid 11 belongs to patient 1 and
        // grid 21 to patient 2, which the "evaluation of another patient" case relies on.
        ASSERT_TRUE(db->execute(
            "insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
            "GIRLettre, nefaitpas, spontanement, totalement, correctement, habituellement, "
            "aucunpb) values (11, 1, 'Martin', '2014-01-02 00:00:00', 5, 'B', ?, ?, ?, ?, ?, ?),"
            " (21, 2, 'Roux', '2019-03-12 00:00:00', 4, '', ?, ?, ?, ?, ?, ?)",
            {blank, blank, blank, blank, blank, blank, blank, blank, blank, blank, blank, blank}));
        // Commits so the rows are stored and each test starts with no transaction open, as the
        // tests check again after each save.
        ASSERT_TRUE(db->commit());
    }

    Fields fields() const
    {
        Fields f;
        // Spaces around the texts check that save trims each one; dates are day/month/year and
        // "5B" splits into GIR 5 and letter B.
        f.nom = "  LEGRAND ";
        f.prenom = " Anne";
        f.evaluateur = "Dr Blanc  ";
        f.adresse = " 4 rue C ";
        f.dossier = "C3 ";
        f.dateNaissance = "02/03/1931";
        f.age = "92";
        f.dateEvaluation = "15/06/2024";
        f.gir = "5B";
        return f;
    }

    Outcome save(int32_t idPatient, int32_t idGrille, const Fields& f)
    {
        // Reset on each call, so a test reads how often this one save asked for the boxes: 0 when
        // it stopped before preparing them, 1 otherwise.
        prepCalls = 0;
        return evaluationsave::save(*db, idPatient, idGrille, f, [this] {
            ++prepCalls;
            return someBoxes();
        });
    }

    // Makes every statement of that kind on that table fail with the message "refus".
    void refuse(const QString& when, const QString& table)
    {
        // The trigger is named after its kind, so one insert and one update trigger can exist at
        // the same time; raise(abort) fails the statement and "refus" becomes the cause in the
        // outcome.
        ASSERT_TRUE(db->execute(QStringLiteral("create temp trigger refus_%1 before %1 on %2 begin "
                                               "select raise(abort, 'refus'); end")
                                    .arg(when, table)));
        ASSERT_TRUE(db->commit());
    }

    files::Database* db = nullptr;
    int prepCalls = 0;
};

}  // namespace

// An all-space name counts as empty; an empty age is accepted, 1 to 160 too, while 0, 000 and
// anything above 160 are refused; leading zeros still read as a number, so "085" is 85.
TEST(EvaluationSaveRules, IdentityChecks)
{
    using evaluationsave::IdentityFault;
    struct Case {
        const char* nom;
        const char* age;
        IdentityFault fault;
    } cases[] = {
        {"", "", IdentityFault::NomVide},  {"   ", "50", IdentityFault::NomVide},
        {"x", "", IdentityFault::None},    {"x", "1", IdentityFault::None},
        {"x", "160", IdentityFault::None}, {"x", "161", IdentityFault::Age},
        {"x", "999", IdentityFault::Age},  {"x", "0", IdentityFault::Age},
        {"x", "000", IdentityFault::Age},  {"x", "085", IdentityFault::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluationsave::checkIdentity(c.nom, c.age), c.fault) << c.nom << "/" << c.age;
    // An empty age reads as 0, the value stored for a blank age.
    EXPECT_EQ(evaluationsave::ageValue(""), 0);
}

TEST(EvaluationSaveRules, GirSplitsIntoNumberAndLetter)
{
    EXPECT_EQ(evaluationsave::girValue("5B"), 5);
    EXPECT_EQ(evaluationsave::girLettre("5B"), "B");
    EXPECT_EQ(evaluationsave::girValue("4"), 4);
    EXPECT_EQ(evaluationsave::girLettre("4"), "");
    // A GIR with no letter yields an empty but non-null string, so GIRLettre is stored as empty
    // text rather than null.
    EXPECT_FALSE(evaluationsave::girLettre("4").isNull());
}

// Ids 0 and 0 mean a new patient with a new evaluation: both rows are inserted, the blank birth
// date kept as empty text and the blank age as 0.
TEST_F(EvaluationSave, NewPatientInsertsBothRowsTrimmedWithEmptyTextsForMissingValues)
{
    Fields f = fields();
    f.dateNaissance = "";
    f.age = "";
    f.dateEvaluation = "";
    f.gir = "3";
    const Outcome o = save(0, 0, f);
    ASSERT_EQ(o.end, End::Committed) << o.message.toStdString();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(prepCalls, 1);
    // The new ids must come after the fixture's patients 1 and 2.
    EXPECT_GT(o.newPatientId, 2);
    const QStringList rows = dump(*db);
    EXPECT_TRUE(rows.contains(QString("Patients: %1|LEGRAND|Anne|4 rue C|C3||0").arg(o.newPatientId)))
        << rows.join("\n").toStdString();
    // The grid row holds the new patient's id, the trimmed evaluator, an empty date, GIR 3 with an
    // empty letter, then the six boxes in callback order.
    EXPECT_TRUE(rows.contains(QString("Grilles: %1|%2|Dr Blanc||3||%3|%4|%3|%4|%4|%4")
                                  .arg(o.newGrilleId)
                                  .arg(o.newPatientId)
                                  .arg(coded, blank)))
        << rows.join("\n").toStdString();
    // Missing dates are the empty text, not null.
    EXPECT_EQ(typeOf(*db, "select typeof(DateNaissance) from Patients where IDPat=?", o.newPatientId),
              "text");
    EXPECT_EQ(typeOf(*db, "select typeof(DateEvaluation) from Grilles where IDGrille=?", o.newGrilleId),
              "text");
}

TEST_F(EvaluationSave, KnownPatientUpdatesItsRowAndInsertsOrUpdatesItsEvaluation)
{
    const QStringList before = dump(*db);

    // Patient 2 with grid id 0: its row is updated and a new grid inserted; "02/03/1931" is stored
    // as 1931-03-02 00:00:00.
    const Outcome added = save(2, 0, fields());
    ASSERT_EQ(added.end, End::Committed) << added.message.toStdString();
    QStringList rows = dump(*db);
    EXPECT_TRUE(rows.contains("Patients: 2|LEGRAND|Anne|4 rue C|C3|1931-03-02 00:00:00|92"))
        << rows.join("\n").toStdString();
    EXPECT_TRUE(rows.contains(QString("Grilles: %1|2|Dr Blanc|2024-06-15 00:00:00|5|B|%2|%3|%2|%3|%3|%3")
                                  .arg(added.newGrilleId)
                                  .arg(coded, blank)))
        << rows.join("\n").toStdString();
    // Patient 1 and its evaluation are as they were.
    EXPECT_TRUE(rows.contains(before[0]));
    // before[0], before[2] and before[3] are patient 1 and grids 11 and 21, which the first save
    // must not touch.
    EXPECT_TRUE(rows.contains(before[2]));
    EXPECT_TRUE(rows.contains(before[3]));

    Fields f = fields();
    f.nom = "DUPONT";
    f.gir = "2";
    // Patient 1 with its own grid 11 updates both rows in place; GIR "2" replaces 5 and clears the
    // stored letter B.
    const Outcome updated = save(1, 11, f);
    ASSERT_EQ(updated.end, End::Committed) << updated.message.toStdString();
    EXPECT_EQ(prepCalls, 1);
    rows = dump(*db);
    EXPECT_TRUE(rows.contains("Patients: 1|DUPONT|Anne|4 rue C|C3|1931-03-02 00:00:00|92"))
        << rows.join("\n").toStdString();
    EXPECT_TRUE(rows.contains(
        QString("Grilles: 11|1|Dr Blanc|2024-06-15 00:00:00|2||%1|%2|%1|%2|%2|%2").arg(coded, blank)))
        << rows.join("\n").toStdString();
    EXPECT_TRUE(rows.contains(before[3]));  // patient 2's own evaluation
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(EvaluationSave, AnEvaluationWithoutAPatientWritesNothing)
{
    const QStringList before = dump(*db);
    // A grid id without a patient id ends with Nothing: no message, no boxes prepared, no row
    // changed.
    const Outcome o = save(0, 11, fields());
    EXPECT_EQ(o.end, End::Nothing);
    EXPECT_TRUE(o.message.isEmpty());
    EXPECT_EQ(prepCalls, 0);
    EXPECT_EQ(dump(*db), before);
}

// Each failure ends the save with its own message and leaves the database as it was.
TEST_F(EvaluationSave, EachFailureShowsItsMessageAndKeepsNothing)
{
    enum Force {
        None,
        BadBirth,
        BadEval,
        RefuseInsertPatient,
        RefuseInsertGrille,
        RefuseUpdatePatient,
        RefuseUpdateGrille,
        FailPatientQuery,
        FailGrilleQuery
    };
    struct Case {
        const char* name;
        int32_t idPatient, idGrille;
        Force force;
        End end;
        QString message;
        bool afficheErr;
        QString place, text;
        int prepCalls;
        // The date field that the message sends the keyboard back to.
        Outcome::Date date = Outcome::Date::None;
    };
    const QString dn = "La date de naissance est incorrecte";
    const QString de = "La date d'évaluation est incorrecte";
    const QString inconnu = "Une erreur est survenue, la fiche patient est inconnue";
    // A statement that failed: what failed and why, never a patient unknown.
    auto notSaved = [](const QString& cause) {
        return "L'évaluation n'a pas été enregistrée\rCause : " + cause +
               ". Elle reste ouverte avec son codage, et peut encore être imprimée.";
    };
    constexpr Outcome::Date naissance = Outcome::Date::Naissance, evaluation = Outcome::Date::Evaluation;
    // Cases follow the save's steps in order. For a new patient these are birth date, patient
    // insert, boxes, evaluation date and grid insert, which is why prepCalls turns from 0 to 1
    // halfway. For a stored grid the patient query, patient row, birth date and patient update
    // come before the boxes. Grid 21 belongs to patient 2, so asking for it with patient 1 gives
    // the same "grille inconnue" message as the absent grid 99.
    const Case cases[] = {
        {"new patient, birth date", 0, 0, BadBirth, End::Stopped, dn, false, "", "", 0, naissance},
        {"new patient, insert", 0, 0, RefuseInsertPatient, End::Stopped, "", true, "Insert patients", "refus",
         0},
        {"new patient, evaluation date", 0, 0, BadEval, End::Stopped, de, false, "", "", 1, evaluation},
        {"new patient, grid insert", 0, 0, RefuseInsertGrille, End::Stopped, "Insert grilles : refus", false,
         "", "", 1},
        {"new evaluation, patient query", 1, 0, FailPatientQuery, End::Stopped,
         "Select from patients : une instruction SQL a échoué", false, "", "", 0},
        {"new evaluation, patient gone", 7, 0, None, End::Stopped, inconnu, false, "", "", 0},
        {"new evaluation, birth date", 1, 0, BadBirth, End::Stopped, "", true, dn, "", 0, naissance},
        {"new evaluation, patient update", 1, 0, RefuseUpdatePatient, End::Stopped, notSaved("refus"), false,
         "", "", 0},
        {"new evaluation, evaluation date", 1, 0, BadEval, End::Stopped, de + " 2", false, "", "", 1,
         evaluation},
        {"new evaluation, grid insert", 1, 0, RefuseInsertGrille, End::Stopped, "Insert grilles 2 : refus",
         false, "", "", 1},
        {"stored, patient query", 1, 11, FailPatientQuery, End::Stopped,
         notSaved("une instruction SQL a échoué"), false, "", "", 0},
        {"stored, patient gone", 7, 11, None, End::Stopped, inconnu, false, "", "", 0},
        {"stored, birth date", 1, 11, BadBirth, End::Stopped, dn, false, "", "", 0, naissance},
        {"stored, patient update", 1, 11, RefuseUpdatePatient, End::Stopped, notSaved("refus"), false, "", "",
         0},
        {"stored, evaluation query", 1, 11, FailGrilleQuery, End::Stopped,
         notSaved("une instruction SQL a échoué"), false, "", "", 1},
        {"stored, evaluation of another patient", 1, 21, None, End::Stopped,
         "Une erreur est survenue, la grille est inconnue", false, "", "", 1},
        {"stored, evaluation gone", 1, 99, None, End::Stopped,
         "Une erreur est survenue, la grille est inconnue", false, "", "", 1},
        {"stored, evaluation date", 1, 11, BadEval, End::Stopped, de, false, "", "", 1, evaluation},
        {"stored, grid update", 1, 11, RefuseUpdateGrille, End::Stopped, notSaved("refus"), false, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Triggers and hook are cleared before each case so it meets only its own forced failure;
        // the drops are not asserted because the triggers usually don't exist.
        db->execute("drop trigger if exists refus_insert");
        db->execute("drop trigger if exists refus_update");
        ASSERT_TRUE(db->commit());
        db->failureHook = nullptr;
        const QStringList before = dump(*db);
        Fields f = fields();
        switch (c.force) {
            case None:
                break;
            case BadBirth:
                f.dateNaissance = "31/02/1931";
                break;
            case BadEval:
                f.dateEvaluation = "15/13/2024";
                break;
            case RefuseInsertPatient:
                refuse("insert", "Patients");
                break;
            case RefuseInsertGrille:
                refuse("insert", "Grilles");
                break;
            case RefuseUpdatePatient:
                refuse("update", "Patients");
                break;
            case RefuseUpdateGrille:
                refuse("update", "Grilles");
                break;
            case FailPatientQuery:
            case FailGrilleQuery: {
                const QString table = c.force == FailPatientQuery ? "from Patients" : "from Grilles";
                // The hook answers 1 for any select that reads the chosen table and 0 for every
                // other statement; the expected cause for these cases is "une instruction SQL a
                // échoué".
                db->failureHook = [table](const QString& sql) {
                    return sql.startsWith("select") && sql.contains(table) ? 1 : 0;
                };
                break;
            }
        }
        const Outcome o = save(c.idPatient, c.idGrille, f);
        // Cleared at once so the dump below reads the tables without the hook.
        db->failureHook = nullptr;
        EXPECT_EQ(o.end, c.end);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.afficheErr, c.afficheErr);
        EXPECT_EQ(o.errPlace, c.place);
        EXPECT_EQ(o.errText, c.text);
        EXPECT_EQ(prepCalls, c.prepCalls);
        EXPECT_EQ(o.badDate, c.date);
        EXPECT_FALSE(db->inTransaction());
        // A failure at any step, even after the patient row was written, must leave both tables
        // exactly as they were before the save.
        EXPECT_EQ(dump(*db), before);
    }
}
