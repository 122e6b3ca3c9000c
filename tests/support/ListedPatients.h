#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <utility>

#include "files/Database.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextUtil.h"
#include "support/AppFixture.h"
#include "support/Coding.h"
#include "support/Mouse.h"
#include "support/StoredEvaluation.h"
#include "support/TwoPatients.h"

// A start from nothing for each case of a table, today being 15 June 2024: DUPONT (id 1, evaluations
// 11 and 12) and DURAND (id 2, evaluation 21) in the database, every evaluation coded `aCoding()`,
// then listed in the patient file by a search.
class ListedPatients : public AppFixture {
protected:
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(storePatients());
        listPatients();
    }

    // The patients and their evaluations in the database, committed; the patient file not yet open.
    void storePatients()
    {
        freshStart();
        platform::overrideToday(QDate(2024, 6, 15));
        ASSERT_TRUE(startApp());
        files::Database& db = *app->BaseAG;
        ASSERT_TRUE(insertTwoPatients(db));
        for (const auto& [id, patient] : {std::pair{11, 1}, {12, 1}, {21, 2}})
            ASSERT_TRUE(storeEvaluation(db, id, patient));
        ASSERT_TRUE(db.commit());
        database = home->databaseFile();
    }

    // The patient file open, both patients found by a search, nothing said.
    void listPatients()
    {
        w = RechercheW::Instance();
        w->RecherchePB()->push();
        ASSERT_EQ(w->Listbox1()->rowCount(), 2);
        ASSERT_TRUE(ui->messages.isEmpty());
    }

    void selectPatient(const QString& nom) { clickRowWith(w->Listbox1(), patientlist::Nom, nom); }
    void clickEvaluation(int id)
    {
        clickRowWith(w->Listbox2(), evaluationlist::IDGrille, QString::number(id));
    }

    QString database;
    RechercheW* w = nullptr;
};
