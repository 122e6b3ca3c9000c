#pragma once

#include <QString>
#include <QVariantList>

#include "files/Database.h"
#include "support/Coding.h"

// An evaluation of the patient, GIR 6, coded `aCoding()`, by Martin on 2 January 2014 unless said
// otherwise; left to the caller to commit.
inline bool storeEvaluation(files::Database& db, int id, int patient, const QString& evaluateur = "Martin",
                            const QString& date = "2014-01-02 00:00:00")
{
    QVariantList values{id, patient, evaluateur, date};
    for (const QString& t : aCoding()) values << t;
    return db.execute(
        "insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, GIRLettre, "
        "nefaitpas, spontanement, totalement, correctement, habituellement, aucunpb) "
        "values (?, ?, ?, ?, 6, '', ?, ?, ?, ?, ?, ?)",
        values);
}
