#include "app/App.h"
#include "app/DatabaseFailure.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "stats/Courbe.h"
#include "stats/CourbeDrawing.h"

// "Voir la courbe": the patient-file window hands its evaluation list to the curve.

void RechercheW::VoirCourbePB_Action(platform::PushButton*)
{
    Listbox2()->setColumnSortDirection(evaluationlist::DateEvaluation, Qt::AscendingOrder);
    Listbox2()->pressHeading(evaluationlist::DateEvaluation);

    // The list sorts its dates as text, day first; a history reads in calendar order.
    std::vector<courbe::Point> points;
    points.reserve(Listbox2()->rowCount());
    for (int row = 0; row < Listbox2()->rowCount(); ++row)
        points.push_back({Listbox2()->cell(row, evaluationlist::DateEvaluation),
                          Listbox2()->cell(row, evaluationlist::GIR)});

    // The identity in hand may lag behind the list (a new patient begun, a rename saved):
    // take it anew from the selected patient, so the points never show under another name.
    App* app = App::Instance();
    const int patientRow = Listbox1()->listIndex();
    if (patientRow >= 0 &&
        !StagePatientIdentity(Listbox1()->cell(patientRow, patientlist::IDPat).toLongLong())) {
        // The points were read before: no curve is shown under no name, nor for a file no longer the
        // one opened.
        if (app->BaseAG->error()) {
            reportDatabaseFailure(*app->BaseAG, QStringLiteral("La courbe n'a pas pu être affichée"),
                                  moveddatabase::nothingShown);
            return;
        }
        for (QString* text : {&app->NomDB, &app->PrenomDB, &app->AdresseDB, &app->DossierDB,
                              &app->DateNaissanceDB, &app->AgeDB})
            text->clear();
    }

    Courbe* window = Courbe::Instance();
    window->showPatient(courbe::calendarOrder(std::move(points)));
    window->showWindow();
}

void RechercheW::VoirCourbePB_Open(platform::PushButton*) {}
