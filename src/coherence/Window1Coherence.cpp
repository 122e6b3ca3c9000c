#include "coherence/Alerte1_W.h"
#include "coherence/Alerte2_W.h"
#include "coherence/Alerte3_W.h"
#include "coherence/Alerte4_W.h"
#include "coherence/AlerteWindow.h"
#include "coherence/CoherenceRules.h"
#include "form/Window1.h"
#include "platform/Colours.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"
#include "platform/Ui.h"

// "Vérifier le codage": the four coherence rules over the variable levels, each alert window
// made for this run, marked, then shown modally or closed unseen, so nothing carries over to the
// next run. Nothing here changes the grid, App or the database.

namespace {

using colours::kRed;
using colours::kWhite;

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
void applyPlan(const coherence::AlertPlan& plan, Window1* evaluation)
{
    using coherence::Fate;
    using coherence::Mark;
    if (plan.fate == Fate::Untouched) return;
    for (const coherence::VariableMark& m : plan.marks) {
        W* w = W::Instance();
        switch (m.mark) {
            case Mark::Marked:
                setBold(w->LibelleST(m.variable));
                setFill(w->Var_R(m.variable), kRed);
                break;
            case Mark::BoldOnly:
                setBold(w->LibelleST(m.variable));
                break;
            case Mark::White:
                setFill(w->Var_R(m.variable), kWhite);
                break;
        }
    }
    for (const coherence::ExplanationLine& explanation : plan.lines) {
        if (platform::Label* line = W::Instance()->Alerte_ST(explanation.index))
            line->setText(explanation.text);
    }
    if (plan.fate == Fate::Shown)
        platform::Ui::current().showModal(W::Instance(), platform::Modality::Application, evaluation);
    else
        W::Instance()->close();
}

}  // namespace

void Window1::VerifCodagePB_Action(platform::PushButton*)
{
    // The alert windows are modal: the levels cannot change while the run waits on one.
    AlerteWindow::Check checked(this);
    coherence::Levels levels;
    for (int v = 0; v < grid::kVariableCount; ++v) {
        if (const platform::Label* level = nivo2ST(v)) levels[v] = level->text();
    }
    const coherence::CheckResult result = coherence::check(levels);

    if (result.alerte1.fate == coherence::Fate::Shown)
        platform::Ui::current().showModal(Alerte1_W::Instance(), platform::Modality::Application, this);
    applyPlan<Alerte2_W>(result.alerte2, this);
    applyPlan<Alerte3_W>(result.alerte3, this);
    applyPlan<Alerte4_W>(result.alerte4, this);
    if (result.message) platform::Ui::current().message(coherence::noIncoherenceText());
}
