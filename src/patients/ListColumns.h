#pragma once

// The columns of the patient-file window's two lists, in the order they show; the id column of
// each is hidden.
namespace patientlist {
enum Column : int { Nom, Prenom, DateNaissance, Adresse, Dossier, NbGrilles, IDPat, ColumnCount };
}

namespace evaluationlist {
enum Column : int { DateEvaluation, Evaluateur, GIR, IDGrille, ColumnCount };
}
