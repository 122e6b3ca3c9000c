/*
 * Builds the fourth coherence alert. It shows the fixed first explanation, its own Alerte_ST line,
 * a Fermer button, and the eight variables of the left and upper right groups, at the same places
 * as in the third alert. designTable makes the table once and alerteBindings binds it. Layout
 * passes 410 to the shared settings, and opening a Var_ST label copies its level.
 */
#include "coherence/Alerte4_W.h"

#include "coherence/AlerteLayout.h"

using coherence::Placed;
using coherence::VariablePlace;

namespace {

constexpr const coherence::Members& kArrays = coherence::membersOf<coherence::AlerteArrays<Alerte4_W>>;

// The eight variables stand where the third alert window has them.
const std::vector<VariablePlace>& places()
{
    // clang-format off
    static const std::vector<VariablePlace> list{
        {0, "Transferts", 44, 159, 60, 145, 160},
        {1, "Déplacements int.", 44, 187, 95, 145, 188},
        {15, "Orientation", 44, 215, 95, 145, 216},
        {16, "Cohérence", 44, 243, 95, 145, 244},
        {2, "Toilette", 207, 159, 60, 314, 160},
        {3, "Elimination", 207, 187, 69, 314, 188},
        {4, "Habillage", 207, 215, 60, 314, 216},
        {6, "Alimentation", 207, 243, 79, 314, 244},
    };
    // clang-format on
    return list;
}

const std::vector<Placed>& designTable()
{
    using namespace coherence;
    static const std::vector<Placed> list = [] {
        std::vector<Placed> l{
            explanation(QStringLiteral("StaticText1"), -1, 20, 14, 378, 135, false, firstExplanation()),
            // Its own wording: it ends without the " ..." of the second window's sentence.
            explanation(
                kArrays, QStringLiteral("Alerte_ST"), 0, 14, 286, 378, 72, true,
                QStringLiteral("Cette situation peut être réelle ou liée à une sous-estimation de certaines "
                               "variables. Vérifiez les réponses aux questions posées pour les QUATRE "
                               "ADVERBES (attention à 'spontanément' et à 'habituellement').")),
            button(160, 370, 87, QStringLiteral("Fermer")),
        };
        // Each group first gets its names, then a square and a letter per variable. The names of
        // the right group go from 6 down to 2, while its squares go from 2 up to 6, as in the
        // third alert's addGroup calls.
        for (int v : {0, 1, 15, 16}) l.push_back(nameLabel(kArrays, placeOf(places(), v)));
        for (int v : {0, 1, 15, 16}) {
            l.push_back(square(kArrays, placeOf(places(), v)));
            l.push_back(letter(kArrays, placeOf(places(), v)));
        }
        for (int v : {6, 4, 3, 2}) l.push_back(nameLabel(kArrays, placeOf(places(), v)));
        for (int v : {2, 3, 4, 6}) {
            l.push_back(square(kArrays, placeOf(places(), v)));
            l.push_back(letter(kArrays, placeOf(places(), v)));
        }
        return l;
    }();
    return list;
}

}  // namespace

// Layout passes 410 to the shared alert settings, the same call the other alerts make with their
// own value.
void Alerte4_W::Layout() { coherence::applyAlerteSettings(*this, 410); }

void Alerte4_W::CreateControls() { CreateControls0(); }

void Alerte4_W::CreateControls0()
{
    coherence::build(*this, designTable(), coherence::alerteBindings<Alerte4_W>());
}

void Alerte4_W::StaticText1_Open(platform::Label*) {}
void Alerte4_W::Alerte_ST_Open(platform::Label*) {}
void Alerte4_W::PushButton1_Action(platform::PushButton*) { Instance()->close(); }
void Alerte4_W::PushButton1_Open(platform::PushButton*) {}
// Opening a Var_ST label copies its level through copyLevel, as in the second and third alerts.
void Alerte4_W::Var_ST_Open(platform::Label* member) { copyLevel(member); }
