/*
 * Builds the first coherence alert from a fixed table. The table holds a general explanation, the
 * question in a second label, and one button whose action closes the window. Layout passes 234 to
 * the shared alert settings. CreateControls builds the table with four bindings, all of whose open
 * handlers do nothing.
 */
#include "coherence/Alerte1_W.h"

#include "coherence/AlerteLayout.h"

using coherence::Placed;

namespace {

QString question()
{
    return QStringLiteral(
        "Vous avez codé A (\"Déplacement intérieur\") pour une personne ayant des fonctions supérieures "
        "perturbées (\"Cohérence\" et/ou \"Orientation\" codées C)\r\rEst-ce la réalité ?");
}

const std::vector<Placed>& designTable()
{
    using namespace coherence;
    // The table is built once, on the first call, and the order of its rows is the order in which
    // the controls are made.
    static const std::vector<Placed> list{
        explanation(
            QStringLiteral("StaticText1"), -1, 20, 14, 378, 72, false,
            QStringLiteral("Certaines combinaisons de codages A, B, ou C pour les activités corporelles et "
                           "mentales ne sont jamais ou que très rarement rencontrées et traduisent le plus "
                           "souvent une mauvaise compréhension du modèle.")),
        explanation(QStringLiteral("StaticText2"), -1, 14, 89, 378, 92, true, question()),
        button(125, 193, 168, QStringLiteral("Poursuivre le contrôle")),
    };
    return list;
}

}  // namespace

// StaticText2 is the only control given an accessor here; the others are reached through the
// bindings.
WINDOW_CONTROL(Alerte1_W, platform::Label, StaticText2)

void Alerte1_W::Layout() { coherence::applyAlerteSettings(*this, 234); }

void Alerte1_W::CreateControls() { CreateControls0(); }

void Alerte1_W::CreateControls0()
{
    using namespace platform;
    // StaticText1, StaticText2 and PushButton1 each get an open handler, and the button also gets
    // its action.
    static const Bindings bindings{
        {"StaticText1", on::open(&Alerte1_W::StaticText1_Open)},
        {"StaticText2", on::open(&Alerte1_W::StaticText2_Open)},
        {"PushButton1", on::action(&Alerte1_W::PushButton1_Action)},
        {"PushButton1", on::open(&Alerte1_W::PushButton1_Open)},
    };
    coherence::build(*this, designTable(), bindings);
}

void Alerte1_W::StaticText1_Open(platform::Label*) {}
void Alerte1_W::StaticText2_Open(platform::Label*) {}
void Alerte1_W::PushButton1_Action(platform::PushButton*) { Instance()->close(); }
void Alerte1_W::PushButton1_Open(platform::PushButton*) {}
