#pragma once

#include "files/Database.h"

// DUPONT (id 1, born on 3 February 1935) and DURAND (id 2, no date of birth), with no evaluation,
// left to the caller to commit.
inline bool insertTwoPatients(files::Database& db)
{
    return db.execute(
        "insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, Age) "
        "values (1, 'DUPONT', 'Jean', '12 rue des Lilas', 'A100', '1935-02-03 00:00:00', 85),"
        " (2, 'DURAND', 'Marie', '3 place du Marché', 'B200', '', 0)");
}
