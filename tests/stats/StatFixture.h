#pragma once

#include <QString>
#include <map>

#include "files/Database.h"

// A small patient file for the dashboard's figures: each patient shows one rule.
namespace statfixture {

struct Patient {
    int id;
    const char* birth;  // stored as written: "" for none
    int age;
};

struct Grille {
    int id;
    int patient;
    const char* date;  // stored as written: "" for an undated evaluation
    int gir;
};

// clang-format off
inline const Patient patients[] = {
    {1, "1974-06-15 00:00:00", 0},   // 50 on 15/06/2024
    {2, "1974-06-16 00:00:00", 0},   // 50 the day after
    {3, "1969-06-15 00:00:00", 0},   // 55 on 15/06/2024
    {4, "1934-06-15 00:00:00", 0},   // 90 on 15/06/2024
    {5, "1934-06-16 00:00:00", 0},   // 90 the day after
    {6, "2030-01-01 00:00:00", 0},   // born after every date asked
    {7, "", 0},                      // neither birth date nor age
    {8, "", 80},                     // an age but no birth date
    {9, "1940-03-10 00:00:00", 0},   // a second evaluation after 15/06/2024
    {10, "1945-01-01 00:00:00", 0},  // two evaluations on his latest day
    {11, "1950-02-02 00:00:00", 0},  // an undated evaluation only
    {12, "1951-02-02 00:00:00", 0},  // an undated and a dated evaluation
    {13, "1960-01-01 00:00:00", 0},  // latest evaluation stored with GIR 7
    {14, "1961-01-01 00:00:00", 0},  // latest evaluation stored with GIR 0
    {15, "1972-02-29 00:00:00", 0},  // born a 29 February
    {16, "1950-05-05 00:00:00", 0},  // no evaluation
    {17, "1930-01-01 00:00:00", 0},  // evaluated after every date asked
};

inline const Grille grilles[] = {
    {101, 1, "2024-06-15 00:00:00", 2},
    {102, 2, "2023-01-01 00:00:00", 3},
    {103, 3, "2020-01-01 00:00:00", 4},
    {104, 4, "2024-01-01 00:00:00", 1},
    {105, 5, "2024-01-01 00:00:00", 1},
    {106, 6, "2022-01-01 00:00:00", 5},
    {107, 7, "2022-01-01 00:00:00", 6},
    {108, 8, "2022-01-01 00:00:00", 6},
    {109, 9, "2024-03-01 00:00:00", 3},
    {110, 9, "2024-07-01 00:00:00", 1},
    {113, 10, "2024-05-05 00:00:00", 5},  // saved last that day
    {111, 10, "2020-01-01 00:00:00", 1},
    {112, 10, "2024-05-05 00:00:00", 2},
    {114, 11, "", 4},
    {115, 12, "", 1},
    {116, 12, "2019-01-01 00:00:00", 3},
    {117, 13, "2023-01-01 00:00:00", 7},
    {118, 13, "2010-01-01 00:00:00", 2},
    {119, 14, "2023-01-01 00:00:00", 0},
    {120, 15, "2020-01-01 00:00:00", 2},
    {121, 17, "2099-01-01 00:00:00", 4},
};
// clang-format on

inline bool createTables(files::Database& db)
{
    return db.execute(
               QStringLiteral("create table Patients (IDPat integer NOT NULL PRIMARY KEY, Nom text, Prenom "
                              "text, Adresse text, Dossier text, DateNaissance date, Age integer)")) &&
           db.execute(QStringLiteral("create table Grilles (IDGrille integer NOT NULL PRIMARY KEY, IDPatient "
                                     "integer, Evaluateur text, "
                                     "DateEvaluation date, GIR integer, GIRLettre text, nefaitpas text, "
                                     "spontanement text, totalement "
                                     "text, correctement text, habituellement text, aucunpb text)")) &&
           db.commit();
}

inline bool fill(files::Database& db)
{
    for (const Patient& p : patients) {
        if (!db.execute(
                QStringLiteral("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                               "Age) values (?, ?, '', '', '', ?, ?)"),
                {p.id, QStringLiteral("PATIENT%1").arg(p.id), QString::fromLatin1(p.birth), p.age}))
            return false;
    }
    for (const Grille& g : grilles) {
        if (!db.execute(
                QStringLiteral("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                               "GIRLettre) values (?, ?, 'Martin', ?, ?, '')"),
                {g.id, g.patient, QString::fromLatin1(g.date), g.gir}))
            return false;
    }
    return db.commit();
}

// Rows 0 to 8, whatever the date: 17 patients, 21 evaluations (one of GIR 7, one of
// GIR 0), one patient with neither birth date nor age.
inline const std::map<int, int> wholeDatabase = {{0, 17}, {1, 21}, {2, 5}, {3, 4}, {4, 3},
                                                 {5, 3},  {6, 2},  {7, 2}, {8, 1}};

// The non-zero cells of rows 9 to 78 on 15/06/2024, and its GMP: 7000 / 11.
inline const std::map<int, int> bands20240615 = {
    {9, 2},  {12, 1}, {14, 1},  // under 50: 2 (GIR 3), 6 (GIR 5)
    {16, 2}, {18, 2},           // 50 to 54: 1, 15 (GIR 2)
    {23, 1}, {27, 1},           // 55 to 59: 3 (GIR 4)
    {44, 2}, {47, 1}, {48, 1},  // 70 to 74: 12 (GIR 3), 11 (GIR 4)
    {51, 1}, {56, 1},           // 75 to 79: 10 (GIR 5)
    {58, 1}, {61, 1},           // 80 to 84: 9 (GIR 3)
    {65, 1}, {66, 1},           // 85 to 89: 5 (GIR 1)
    {72, 1}, {73, 1},           // 90 and over: 4 (GIR 1)
};

}  // namespace statfixture
