#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "grid/GrilleAGGIR.h"
#include "platform/Window.h"

class QPainter;

namespace platform {
class Canvas;
class CheckBox;
class GroupBox;
class Label;
class PopupMenu;
class PushButton;
class Rectangle;
class TextField;
}  // namespace platform

// The evaluation window: one patient's identity and the coding of one AGGIR grid. Created
// hidden by Instance(), with its Open events already run; shown by whoever asked for it.
class Window1 : public platform::Window {
    Q_OBJECT
public:
    // The open evaluation window, or a new hidden one.
    static Window1* Instance();

    Window1();
    ~Window1() override;

    // Guide text of each variable (index VariableGrille), filled by Event_Open.
    std::array<QString, 17> AideString{};

    // The patient and the evaluation this window was created for (App's ids at that
    // moment; 0 = new). The save acts on these, not on whatever App holds later; a
    // deletion resets them as it resets App's.
    qint64 ownPatientId = 0;
    qint64 ownGrilleId = 0;

    // Whether the identity or the boxes differ from what the window showed when it was filled
    // (noteFilled): a save closes the window, so what differs was never saved.
    bool hasUnsavedChanges() const;
    // What the window shows now is what it was opened with.
    void noteFilled();

    // ---- Control accessors, one per name; an array's accessor takes the member's index.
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
    platform::GroupBox* GroupBox2() const;
    platform::Label* VariableST(int index) const;
    platform::CheckBox* nefaitpascb(int index) const;
    platform::Label* StaticText6() const;
    platform::Label* StaticText7() const;
    platform::Label* StaticText8() const;
    platform::Label* StaticText9() const;
    platform::Label* StaticText10() const;
    platform::CheckBox* spontanementcb(int index) const;
    platform::CheckBox* totalementcb(int index) const;
    platform::CheckBox* correctementcb(int index) const;
    platform::CheckBox* habituellementcb(int index) const;
    platform::Label* StaticText13() const;
    platform::Label* StaticText15() const;
    platform::Label* StaticText17() const;
    platform::Label* StaticText20() const;
    platform::Label* StaticText30() const;
    platform::Label* StaticText32() const;
    platform::Label* StaticText33() const;
    platform::Label* StaticText34() const;
    platform::Label* StaticText35() const;
    platform::Label* StaticText36() const;
    platform::Label* StaticText37() const;
    platform::Label* StaticText38() const;
    platform::Label* StaticText39() const;
    platform::Label* StaticText40() const;
    platform::Label* StaticText42() const;
    platform::Label* StaticText43() const;
    platform::Label* GIRST() const;
    platform::Rectangle* Rectangle1() const;
    platform::Label* nivo1ST(int index) const;
    platform::Label* nivo2ST(int index) const;
    platform::Rectangle* Rectangle2() const;
    platform::Rectangle* Rectangle3() const;
    platform::Rectangle* Rectangle4() const;
    platform::Rectangle* Rectangle5() const;
    platform::Rectangle* Rectangle6() const;
    platform::Rectangle* Rectangle7() const;
    platform::Rectangle* Rectangle8() const;
    platform::Rectangle* Rectangle9() const;
    platform::Label* StaticText68() const;
    platform::Rectangle* Rectangle10() const;
    platform::Rectangle* Rectangle11() const;
    platform::Rectangle* Rectangle12() const;
    platform::Rectangle* Rectangle13() const;
    platform::Rectangle* Rectangle14() const;
    platform::Rectangle* Rectangle15() const;
    platform::Rectangle* Rectangle16() const;
    platform::Rectangle* Rectangle17() const;
    platform::Label* StaticText51() const;
    platform::Label* StaticText52() const;
    platform::Label* StaticText69() const;
    platform::CheckBox* aucunpbcb(int index) const;
    platform::Label* StaticText53() const;
    platform::CheckBox* AideFlottantCB() const;
    platform::PushButton* VerifCodagePB() const;
    platform::Label* StaticText21() const;
    platform::PushButton* QuitPB() const;
    platform::Label* StaticText50() const;
    platform::Label* StaticText49() const;
    platform::Label* StaticText48() const;
    platform::Canvas* Canvas1() const;
    platform::PushButton* EnregistrerPB() const;
    platform::PushButton* PrintPB() const;
    platform::PopupMenu* PatADomMD() const;

    // The box of a column and row, by the column's accessor.
    platform::CheckBox* box(ColonneCase colonne, int ligne) const;

    // ---- Event handlers, each given the control that raised the event (an array's handler
    // the member, whose Index tells the row or the variable). MouseDown handlers return false:
    // the click keeps its default handling.
    bool GroupBox1_MouseDown(platform::GroupBox* control, int x, int y);
    void NomEF_Open(platform::TextField* control);
    void NomEF_LostFocus(platform::TextField* control);
    void PrenomEF_Open(platform::TextField* control);
    void PrenomEF_LostFocus(platform::TextField* control);
    void StaticText1_Open(platform::Label* control);
    void DateEvalEF_Open(platform::TextField* control);
    void AdresseEF_Open(platform::TextField* control);
    void StaticText2_Open(platform::Label* control);
    void StaticText3_Open(platform::Label* control);
    void StaticText4_Open(platform::Label* control);
    void StaticText45_Open(platform::Label* control);
    void StaticText46_Open(platform::Label* control);
    void DossierEF_Open(platform::TextField* control);
    void StaticText47_Open(platform::Label* control);
    void AgeEF_Open(platform::TextField* control);
    void AgeEF_GotFocus(platform::TextField* control);
    void StaticText70_Open(platform::Label* control);
    void EvaluateurEF_Open(platform::TextField* control);
    void EvaluateurEF_LostFocus(platform::TextField* control);
    void DateNaissanceEF_Open(platform::TextField* control);
    void DateNaissanceEF_LostFocus(platform::TextField* control);
    void VariableST_MouseEnter(platform::Label* member);
    void nefaitpascb_Action(platform::CheckBox* member);
    void spontanementcb_Action(platform::CheckBox* member);
    void totalementcb_Action(platform::CheckBox* member);
    void correctementcb_Action(platform::CheckBox* member);
    void habituellementcb_Action(platform::CheckBox* member);
    void GIRST_Open(platform::Label* control);
    void nivo1ST_Open(platform::Label* member);
    void nivo2ST_Open(platform::Label* member);
    void aucunpbcb_Action(platform::CheckBox* member);
    void VerifCodagePB_Action(platform::PushButton* control);
    void VerifCodagePB_Open(platform::PushButton* control);
    bool StaticText21_MouseDown(platform::Label* control, int x, int y);
    void StaticText21_Open(platform::Label* control);
    void QuitPB_Action(platform::PushButton* control);
    void QuitPB_Open(platform::PushButton* control);
    bool StaticText50_MouseDown(platform::Label* control, int x, int y);
    void StaticText50_Open(platform::Label* control);
    bool StaticText49_MouseDown(platform::Label* control, int x, int y);
    void StaticText49_Open(platform::Label* control);
    bool StaticText48_MouseDown(platform::Label* control, int x, int y);
    void StaticText48_Open(platform::Label* control);
    void Canvas1_Paint(platform::Canvas* control, QPainter& g);
    bool Canvas1_MouseDown(platform::Canvas* control, int x, int y);
    void EnregistrerPB_Action(platform::PushButton* control);
    void EnregistrerPB_Open(platform::PushButton* control);
    void PrintPB_Action(platform::PushButton* control);
    void PrintPB_Open(platform::PushButton* control);
    void PatADomMD_MouseEnter(platform::PopupMenu* control);
    void PatADomMD_Change(platform::PopupMenu* control);

    // Rebuilds the six stored box texts of App from the boxes, just before a save.
    void PrepSixChaines();

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void CreateControls1();
    void CreateControls2();
    void CreateControls3();
    void CreateControls4();
    void CreateControls5();
    void CreateControls6();
    void CreateControls7();
    void CreateControls8();
    void CreateControls9();
    void Event_Open() override;

private:
    void createStep(int step);
    void bindGrid();
    // The row of a box, when it belongs to the column's array; -1 otherwise.
    template <class Member>
    static int rowOf(const platform::CheckBox* box);
    void boxAction(ColonneCase colonne, int row, const platform::CheckBox* box);

    // The identity texts and the six box texts, as a save would take them.
    QStringList shownContent() const;

    GrilleAGGIR grille_;
    QStringList filled_;
};
