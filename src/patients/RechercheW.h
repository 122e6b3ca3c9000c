/*
 * Declares the patient-file window: accessors for its controls and menu items, one handler per
 * bound control event, and the methods that hand a patient or evaluation to the evaluation window.
 * The handlers share the current patient and evaluation ids kept on App, which the open and delete
 * handlers read and reset. Opening reads the rows first, lets an open evaluation window with
 * unsaved changes give way only if the user agrees, stages the rows on App, then shows the
 * evaluation window. Deletions run in one transaction that commits or rolls back whole.
 */
#pragma once

#include <cstdint>

#include "platform/Window.h"

class QAction;
class QPainter;

namespace platform {
class Canvas;
class GroupBox;
class Label;
class ListBox;
class PushButton;
class TextField;
}  // namespace platform

// The patient-file window, the first window of the program: search by criteria, the
// matching patients, the chosen patient's evaluations.
class RechercheW : public platform::Window {
    Q_OBJECT
public:
    static RechercheW* Instance() { return platform::Window::instance<RechercheW>(); }

    // Controls, in the order they are made.
    platform::GroupBox* GroupBox1() const;
    platform::TextField* NomEF() const;
    platform::TextField* PrenomEF() const;
    platform::Label* StaticText1() const;
    platform::TextField* DateEvalEF() const;
    platform::TextField* AdresseEF() const;
    platform::Label* StaticText2() const;
    platform::Label* StaticText3() const;
    platform::Label* StaticText4() const;
    platform::Label* StaticText45() const;
    platform::Label* StaticText46() const;
    platform::TextField* DossierEF() const;
    platform::Label* StaticText47() const;
    platform::TextField* AgeEF() const;
    platform::Label* StaticText70() const;
    platform::TextField* EvaluateurEF() const;
    platform::TextField* DateNaissanceEF() const;
    platform::Label* StaticText50() const;
    platform::Label* StaticText49() const;
    platform::Label* StaticText48() const;
    platform::Canvas* Canvas1() const;
    platform::ListBox* Listbox1() const;
    // Its Action reads the patient App::IDPatientEnCours names; a missing row opens nothing
    // silently, while a read error is reported first. It then stages that patient with a blank
    // grid, grid id zeroed, and shows the evaluation window modal over this one.
    platform::PushButton* NewgrillePatientPB() const;
    platform::PushButton* RecherchePB() const;
    // Its Action quits the application at once, with no question and no save.
    platform::PushButton* PushButton4() const;
    platform::ListBox* Listbox2() const;
    platform::PushButton* VisugrillePatientPB() const;
    // Its Action starts a new patient: both current ids go to zero and a blank identity and grid
    // are staged before the evaluation window opens modally.
    platform::PushButton* PushButton2() const;
    platform::Label* StaticText5() const;
    platform::Label* StaticText6() const;
    // Its Action shows the help window beside this one; PushButton5 does the same for the
    // statistics window.
    platform::PushButton* PushButton1() const;
    platform::Label* StaticText7() const;
    platform::Label* StaticText8() const;
    platform::Label* StaticText9() const;
    platform::Label* StaticText10() const;
    platform::PushButton* VoirCourbePB() const;
    platform::PushButton* PushButton5() const;
    platform::PushButton* PushButton6() const;
    // A canvas acting as a button through its Paint and MouseDown handlers, as DelGrillePB does.
    platform::Canvas* DelPatientPB() const;
    platform::Canvas* DelGrillePB() const;

    // Event handlers, in the order they are bound. MouseDown, CellClick and
    // CellBackgroundPaint answer whether they handled the event.
    bool GroupBox1_MouseDown(platform::GroupBox* control, int32_t x, int32_t y);
    void NomEF_LostFocus(platform::TextField* control);
    void PrenomEF_LostFocus(platform::TextField* control);
    void StaticText1_Open(platform::Label* control);
    void DateEvalEF_LostFocus(platform::TextField* control);
    void StaticText2_Open(platform::Label* control);
    void StaticText3_Open(platform::Label* control);
    void StaticText4_Open(platform::Label* control);
    void StaticText45_Open(platform::Label* control);
    void StaticText46_Open(platform::Label* control);
    void StaticText47_Open(platform::Label* control);
    void StaticText70_Open(platform::Label* control);
    void EvaluateurEF_LostFocus(platform::TextField* control);
    void DateNaissanceEF_LostFocus(platform::TextField* control);
    // The two label links open a support mail whose texts differ ("TavelorPro v" against "Tavelor
    // v "); StaticText48 and Canvas1 open the web page. Each returns false.
    bool StaticText50_MouseDown(platform::Label* control, int32_t x, int32_t y);
    void StaticText50_Open(platform::Label* control);
    bool StaticText49_MouseDown(platform::Label* control, int32_t x, int32_t y);
    bool StaticText48_MouseDown(platform::Label* control, int32_t x, int32_t y);
    void Canvas1_Paint(platform::Canvas* control, QPainter& g);
    bool Canvas1_MouseDown(platform::Canvas* control, int32_t x, int32_t y);
    bool Listbox1_CellBackgroundPaint(platform::ListBox* control, QPainter& g, int32_t row, int32_t column);
    // Same as pressing NewgrillePatientPB.
    void Listbox1_DoubleClick(platform::ListBox* control);
    void Listbox1_Change(platform::ListBox* control);
    void Listbox1_Open(platform::ListBox* control);
    void NewgrillePatientPB_Action(platform::PushButton* control);
    void NewgrillePatientPB_Open(platform::PushButton* control);
    void RecherchePB_Action(platform::PushButton* control);
    void RecherchePB_Open(platform::PushButton* control);
    void PushButton4_Action(platform::PushButton* control);
    void PushButton4_Open(platform::PushButton* control);
    bool Listbox2_CellClick(platform::ListBox* control, int32_t row, int32_t column, int32_t x, int32_t y);
    // Like VisugrillePatientPB_Action, calls ChargeGrille.
    void Listbox2_DoubleClick(platform::ListBox* control);
    void Listbox2_Open(platform::ListBox* control);
    void VisugrillePatientPB_Action(platform::PushButton* control);
    void VisugrillePatientPB_Open(platform::PushButton* control);
    void PushButton2_Action(platform::PushButton* control);
    void PushButton2_Open(platform::PushButton* control);
    void StaticText5_Open(platform::Label* control);
    void StaticText6_Open(platform::Label* control);
    void PushButton1_Action(platform::PushButton* control);
    void PushButton1_Open(platform::PushButton* control);
    void StaticText7_Open(platform::Label* control);
    void StaticText8_Open(platform::Label* control);
    void VoirCourbePB_Action(platform::PushButton* control);
    void VoirCourbePB_Open(platform::PushButton* control);
    void PushButton5_Action(platform::PushButton* control);
    void PushButton5_Open(platform::PushButton* control);
    void PushButton6_Action(platform::PushButton* control);
    void PushButton6_Open(platform::PushButton* control);
    void DelPatientPB_Paint(platform::Canvas* control, QPainter& g);
    // Does nothing without a selected row or a "Oui". It deletes the patient's evaluations before
    // the patient, then commits. On success it zeroes both current ids and detaches an open
    // evaluation window from that patient, so it later saves as a new one. It removes the row,
    // empties Listbox2 and disables both delete canvases. Every path returns false.
    bool DelPatientPB_MouseDown(platform::Canvas* control, int32_t x, int32_t y);
    void DelGrillePB_Paint(platform::Canvas* control, QPainter& g);
    // Deletes the evaluation App::IDGrilleEnCours names; a patient must be selected in Listbox1,
    // since the dialog names it. After the commit, that patient's NbGrilles cell drops by one, for
    // example "3" becomes "2". The matching Listbox2 row is removed and the delete and view
    // buttons are disabled. Returns false on every path.
    bool DelGrillePB_MouseDown(platform::Canvas* control, int32_t x, int32_t y);

    // The items of the shared menu bar.
    QAction* EditionMenu() const;
    QAction* EditionPreferences() const;
    QAction* EditSelectAll() const;
    QAction* UntitledMenu0() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* UntitledMenu1() const;
    QAction* EditUndo() const;
    QAction* FichierMenu() const;
    QAction* FileQuit() const;
    QAction* UntitledSeparator0() const;
    QAction* FichierMiseenpage() const;
    QAction* UntitledSeparator() const;
    QAction* FichierFermer() const;
    QAction* FichierStatistiques() const;
    QAction* FichierPatients() const;
    QAction* AProposdeTavelorPro() const;

    // Gives the default-button role to "Rechercher" (1), "Créer une nouvelle grille" (2)
    // or "Visualiser la grille sélectionnée dans la liste ci-dessus" (3).
    void MettreLeBonDefaut2(int32_t button);
    // Opens the evaluation in hand in the evaluation window.
    void ChargeGrille();
    // Reads the patient's row into App's identity texts; false when it cannot be read.
    bool StagePatientIdentity(qint64 patientId);

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void CreateControls1();
    void Event_Open() override;
};
