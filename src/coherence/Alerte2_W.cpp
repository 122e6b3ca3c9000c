/*
 * Builds the second coherence alert. It shows a fixed explanation, two Alerte_ST explanation
 * lines, and for eight variables a name label, a square and a letter placed from places(). Those
 * controls belong to coherence::AlerteArrays<Alerte2_W>, reached through kArrays, and are bound by
 * alerteBindings. Opening a Var_ST label copies its level through copyLevel.
 */
#include "coherence/Alerte2_W.h"

#include "coherence/AlerteLayout.h"
#include "coherence/CoherenceRules.h"

using coherence::Placed;
using coherence::VariablePlace;

namespace {

constexpr const coherence::Members& kArrays = coherence::membersOf<coherence::AlerteArrays<Alerte2_W>>;

// Left column: the higher and motor functions; right column: the bodily activities.
const std::vector<VariablePlace>& places()
{
    // clang-format off
    static const std::vector<VariablePlace> list{
        {0, "Transferts", 48, 163, 60, 145, 160},
        {1, "Déplacements int.", 48, 191, 95, 145, 188},
        {15, "Orientation", 48, 219, 95, 145, 216},
        {16, "Cohérence", 48, 247, 95, 145, 244},
        {2, "Toilette", 227, 163, 60, 314, 160},
        {3, "Elimination", 227, 191, 69, 314, 188},
        {4, "Habillage", 227, 219, 60, 314, 216},
        {6, "Alimentation", 227, 247, 79, 314, 244},
    };
    // clang-format on
    return list;
}

const std::vector<Placed>& designTable()
{
    using namespace coherence;
    // The lambda runs once, on the first call. Controls are then made in push order: the three
    // fixed ones, then a square and a letter per variable, then the second explanation line, then
    // the names.
    static const std::vector<Placed> list = [] {
        std::vector<Placed> l{
            explanation(QStringLiteral("StaticText1"), -1, 20, 14, 378, 135, false, firstExplanation()),
            explanation(kArrays, QStringLiteral("Alerte_ST"), 0, 14, 286, 378, 72, true,
                        underEstimationText()),
            button(118, 414, 171, QStringLiteral("Poursuivre le contrôle")),
        };
        for (int v : {0, 1, 15, 16, 2, 3, 4, 6}) {
            l.push_back(square(kArrays, placeOf(places(), v)));
            l.push_back(letter(kArrays, placeOf(places(), v)));
        }
        l.push_back(explanation(kArrays, QStringLiteral("Alerte_ST"), 1, 14, 366, 378, 36, true,
                                indoorMovingQuestionText()));
        // The names go in their own order, the right column from 2 to 6 and then the left column
        // from 16 down to 0, unlike the squares above.
        for (int v : {2, 3, 4, 6, 16, 15, 1, 0}) l.push_back(nameLabel(kArrays, placeOf(places(), v)));
        return l;
    }();
    return list;
}

}  // namespace

void Alerte2_W::Layout() { coherence::applyAlerteSettings(*this, 457); }

void Alerte2_W::CreateControls() { CreateControls0(); }

void Alerte2_W::CreateControls0()
{
    coherence::build(*this, designTable(), coherence::alerteBindings<Alerte2_W>());
}

void Alerte2_W::StaticText1_Open(platform::Label*) {}
void Alerte2_W::Alerte_ST_Open(platform::Label*) {}
void Alerte2_W::PushButton1_Action(platform::PushButton*) { Instance()->close(); }
void Alerte2_W::PushButton1_Open(platform::PushButton*) {}
// Var_ST labels are the only ones whose open handler does any work in this window.
void Alerte2_W::Var_ST_Open(platform::Label* member) { copyLevel(member); }
