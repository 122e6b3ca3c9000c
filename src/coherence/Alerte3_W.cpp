/*
 * Builds the third coherence alert in two passes. designTable0 holds the fixed explanation, the
 * Alerte_ST line, the button, and the left and upper right groups. designTable1 holds the lower
 * right group and the four lines of the arrow. CreateControls builds the first table, then the
 * second, each with the same alerteBindings. Layout passes 529 to the shared alert settings, and
 * each table is made once, on its first call, and kept.
 */
#include "coherence/Alerte3_W.h"

#include "coherence/AlerteLayout.h"
#include "platform/Line.h"

using coherence::Placed;
using coherence::VariablePlace;

namespace {

constexpr const coherence::Members& kArrays = coherence::membersOf<coherence::AlerteArrays<Alerte3_W>>;

// Left column: the higher and motor functions; upper right: the bodily activities; lower right:
// the outdoor and managing activities the arrow points at.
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
        {10, "Déplacement ext.", 207, 285, 86, 314, 286},
        {14, "Gestion", 207, 313, 69, 314, 314},
        {13, "Achats", 207, 341, 60, 314, 342},
        {7, "Suivi du traitement", 207, 370, 102, 314, 370},
    };
    // clang-format on
    return list;
}

// Adds the name labels in the order of names, then a square and a letter per variable in the order
// of squares. The two orders may differ, as {6, 4, 3, 2} against {2, 3, 4, 6}, and each one sets
// the order in which its controls are made.
void addGroup(std::vector<Placed>& l, std::initializer_list<int> names, std::initializer_list<int> squares)
{
    for (int v : names) l.push_back(coherence::nameLabel(kArrays, coherence::placeOf(places(), v)));
    for (int v : squares) {
        l.push_back(coherence::square(kArrays, coherence::placeOf(places(), v)));
        l.push_back(coherence::letter(kArrays, coherence::placeOf(places(), v)));
    }
}

const std::vector<Placed>& designTable0()
{
    using namespace coherence;
    static const std::vector<Placed> list = [] {
        std::vector<Placed> l{
            explanation(QStringLiteral("StaticText1"), -1, 20, 14, 378, 135, false, firstExplanation()),
            explanation(kArrays, QStringLiteral("Alerte_ST"), 0, 14, 414, 378, 53, true,
                        QStringLiteral(
                            "Par ailleurs, le codage C de cohérence ou d'orientation est peu compatible "
                            "des déplacements extérieurs, gestion, achats ou suivi du traitement codés A.")),
            button(111, 489, 180, QStringLiteral("Poursuivre le contrôle")),
        };
        addGroup(l, {0, 1, 15, 16}, {0, 1, 15, 16});
        addGroup(l, {6, 4, 3, 2}, {2, 3, 4, 6});
        return l;
    }();
    return list;
}

const std::vector<Placed>& designTable1()
{
    using namespace coherence;
    static const std::vector<Placed> list = [] {
        std::vector<Placed> l;
        addGroup(l, {7, 13, 14, 10}, {10, 14, 13, 7});
        // The arrow: a shaft down and right, its head at about (180, 306).
        l.push_back(line(QStringLiteral("Line1"), 106, 274, 106, 303));
        l.push_back(line(QStringLiteral("Line2"), 106, 306, 180, 306));
        // Line3 and Line4 both run from x 169 to 180, one from above (y 293 to 305) and one from
        // below (y 320 to 308). They close on the end of Line2 at y 306.
        l.push_back(line(QStringLiteral("Line3"), 169, 293, 180, 305));
        l.push_back(line(QStringLiteral("Line4"), 169, 320, 180, 308));
        return l;
    }();
    return list;
}

}  // namespace

// The four lines are the only controls given accessors here.
WINDOW_CONTROL(Alerte3_W, platform::Line, Line1)
WINDOW_CONTROL(Alerte3_W, platform::Line, Line2)
WINDOW_CONTROL(Alerte3_W, platform::Line, Line3)
WINDOW_CONTROL(Alerte3_W, platform::Line, Line4)

void Alerte3_W::Layout() { coherence::applyAlerteSettings(*this, 529); }

void Alerte3_W::CreateControls()
{
    // The order sets the order of the controls: every control of designTable0 is made before those
    // of designTable1.
    CreateControls0();
    CreateControls1();
}

void Alerte3_W::CreateControls0()
{
    coherence::build(*this, designTable0(), coherence::alerteBindings<Alerte3_W>());
}

void Alerte3_W::CreateControls1()
{
    // The second table is bound with the same alerteBindings as the first.
    coherence::build(*this, designTable1(), coherence::alerteBindings<Alerte3_W>());
}

void Alerte3_W::StaticText1_Open(platform::Label*) {}
void Alerte3_W::Alerte_ST_Open(platform::Label*) {}
void Alerte3_W::PushButton1_Action(platform::PushButton*) { Instance()->close(); }
void Alerte3_W::PushButton1_Open(platform::PushButton*) {}
// Opening a Var_ST label copies its level through copyLevel, as in the second alert.
void Alerte3_W::Var_ST_Open(platform::Label* member) { copyLevel(member); }
