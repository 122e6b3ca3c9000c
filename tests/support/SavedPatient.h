#pragma once

#include <QString>

#include "files/Database.h"
#include "patients/EvaluationSave.h"
#include "patients/StoredColumns.h"

// A new patient and an evaluation with no box ticked, written by the program's own save.
inline evaluationsave::Outcome savePatient(files::Database& db, const QString& nom)
{
    evaluationsave::Fields fields;
    fields.nom = nom;
    fields.prenom = "Jean";
    fields.dateEvaluation = "02/03/2024";
    fields.gir = "4";
    return evaluationsave::save(db, 0, 0, fields, [] {
        storedcolumns::SixChaines boxes;
        boxes.fill(storedcolumns::blank());
        return boxes;
    });
}
