#include "app/App.h"
#include "form/Window1.h"
#include "form/Window1Arrays.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"

// The window shows its grid model: boxes, levels and GIR mirror the model's values as they change.
// A box's Action hands its new value to the model; a change the model makes is set on the box,
// whose Action then hands the model the value it already holds, which runs nothing again.

void Window1::bindGrid()
{
    grille_.onBoxChanged = [this](ColonneCase colonne, int ligne, bool coche) {
        if (platform::CheckBox* b = box(colonne, ligne)) b->setValue(coche);
    };
    grille_.onNivo1Changed = [this](int ligne, const QString& niveau) {
        if (platform::Label* l = nivo1ST(ligne)) l->setText(niveau);
    };
    grille_.onNivo2Changed = [this](int variable, const QString& niveau) {
        if (platform::Label* l = nivo2ST(variable)) l->setText(niveau);
    };
    // Only a fully coded grid goes to the coherence check or is saved.
    grille_.onGIRChanged = [this](const QString& gir) {
        GIRST()->setText(gir);
        VerifCodagePB()->setVisible(!gir.isEmpty());
        EnregistrerPB()->setEnabled(!gir.isEmpty());
    };
    grille_.onCheck3Adv = [](int) {
        platform::Question q;
        q.icon = platform::Icon::Caution;
        q.message = GrilleAGGIR::Check3AdvMessage();
        q.explanation = GrilleAGGIR::Check3AdvExplication();
        q.actionCaption = QStringLiteral("Oui");
        q.alternateCaption = QStringLiteral("Non");
        q.defaultCaption = QStringLiteral("Oui");
        // Only "Non" unticks the adverbs.
        return platform::Ui::current().ask(q) != QLatin1String("Non");
    };
    // Raised while a stored evaluation is ticked into the window.
    grille_.stopcontrol = [] {
        const App* app = App::Instance();
        return app && app->stopcontrol;
    };
}

platform::CheckBox* Window1::box(ColonneCase colonne, int ligne) const
{
    switch (colonne) {
        case ColonneCase::nefaitpas:
            return nefaitpascb(ligne);
        case ColonneCase::spontanement:
            return spontanementcb(ligne);
        case ColonneCase::totalement:
            return totalementcb(ligne);
        case ColonneCase::correctement:
            return correctementcb(ligne);
        case ColonneCase::habituellement:
            return habituellementcb(ligne);
        case ColonneCase::aucunpb:
            return aucunpbcb(ligne);
    }
    return nullptr;
}

template <class Member>
int Window1::rowOf(const platform::CheckBox* b)
{
    return dynamic_cast<const Member*>(b) ? b->Index() : -1;
}

void Window1::boxAction(ColonneCase colonne, int row, const platform::CheckBox* b)
{
    if (row >= 0) grille_.setBox(colonne, row, b->value());
}

void Window1::nefaitpascb_Action(platform::CheckBox* member)
{
    boxAction(ColonneCase::nefaitpas, rowOf<window1::nefaitpascb>(member), member);
}

void Window1::spontanementcb_Action(platform::CheckBox* member)
{
    boxAction(ColonneCase::spontanement, rowOf<window1::spontanementcb>(member), member);
}

void Window1::totalementcb_Action(platform::CheckBox* member)
{
    boxAction(ColonneCase::totalement, rowOf<window1::totalementcb>(member), member);
}

void Window1::correctementcb_Action(platform::CheckBox* member)
{
    boxAction(ColonneCase::correctement, rowOf<window1::correctementcb>(member), member);
}

void Window1::habituellementcb_Action(platform::CheckBox* member)
{
    boxAction(ColonneCase::habituellement, rowOf<window1::habituellementcb>(member), member);
}

void Window1::aucunpbcb_Action(platform::CheckBox* member)
{
    boxAction(ColonneCase::aucunpb, rowOf<window1::aucunpbcb>(member), member);
}

// The home or institution preset.
void Window1::PatADomMD_Change(platform::PopupMenu* control)
{
    grille_.PatADomMD_Change(control->listIndex());
}
