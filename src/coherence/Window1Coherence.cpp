#include "coherence/Alerte1_W.h"
#include "coherence/Alerte2_W.h"
#include "coherence/Alerte3_W.h"
#include "coherence/Alerte4_W.h"
#include "coherence/CoherenceRules.h"
#include "form/Window1.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"
#include "platform/Ui.h"

// "Vérifier le codage": the four coherence rules over the variable levels, each alert window
// made for this run, marked, then shown modally or closed unseen, so nothing carries over to the
// next run. Nothing here changes the grid, App or the database.

namespace {

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kWhite = 0xFFFFFF;

void setBold(platform::Label* label)
{
    if (!label) return;
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

void setFill(platform::Rectangle* square, QRgb colour)
{
    if (square) square->setFillColor(QColor::fromRgb(colour));
}

// Each step reaches the window through its accessor: the first one makes it.
template <class W>
void appliquer(const coherence::Alerte& alerte)
{
    using coherence::Marque;
    using coherence::Sort;
    if (alerte.sort == Sort::Untouched) return;
    for (const coherence::MarqueVariable& m : alerte.marques) {
        W* w = W::Instance();
        switch (m.marque) {
            case Marque::Marked:
                setBold(w->LibelleST(m.variable));
                setFill(w->Var_R(m.variable), kRed);
                break;
            case Marque::BoldOnly:
                setBold(w->LibelleST(m.variable));
                break;
            case Marque::White:
                setFill(w->Var_R(m.variable), kWhite);
                break;
        }
    }
    for (const coherence::LigneExplication& ligne : alerte.lignes) {
        if (platform::Label* line = W::Instance()->Alerte_ST(ligne.index)) line->setText(ligne.texte);
    }
    if (alerte.sort == Sort::Shown)
        platform::Ui::current().showModal(W::Instance(), platform::Modality::Application);
    else
        W::Instance()->close();
}

}  // namespace

void Window1::VerifCodagePB_Action(platform::PushButton*)
{
    // The alert windows are modal: the levels cannot change while the run waits on one.
    coherence::Niveaux niveaux;
    for (int v = 0; v < grid::kVariableCount; ++v) {
        if (const platform::Label* niveau = nivo2ST(v)) niveaux[v] = niveau->text();
    }
    const coherence::Verification verification = coherence::verifier(niveaux);

    if (verification.alerte1.sort == coherence::Sort::Shown)
        platform::Ui::current().showModal(Alerte1_W::Instance(), platform::Modality::Application);
    appliquer<Alerte2_W>(verification.alerte2);
    appliquer<Alerte3_W>(verification.alerte3);
    appliquer<Alerte4_W>(verification.alerte4);
    if (verification.message) platform::Ui::current().message(coherence::aucuneIncoherence());
}
