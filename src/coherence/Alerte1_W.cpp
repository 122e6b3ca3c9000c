#include "coherence/Alerte1_W.h"

#include "coherence/AlerteLayout.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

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

platform::Label* Alerte1_W::StaticText2() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText2"));
}

void Alerte1_W::Layout() { coherence::applyAlerteSettings(*this, 234); }

void Alerte1_W::CreateControls() { CreateControls0(); }

void Alerte1_W::CreateControls0()
{
    coherence::build(*this, designTable(), nullptr, [this](QWidget* control, const Placed& p) {
        if (auto* label = qobject_cast<platform::Label*>(control)) {
            if (p.name == QLatin1String("StaticText1"))
                onOpen([this, label] { StaticText1_Open(label); });
            else
                onOpen([this, label] { StaticText2_Open(label); });
        } else if (auto* button = qobject_cast<platform::PushButton*>(control)) {
            connect(button, &platform::PushButton::action, this,
                    [this, button] { PushButton1_Action(button); });
            onOpen([this, button] { PushButton1_Open(button); });
        }
    });
}

void Alerte1_W::StaticText1_Open(platform::Label*) {}
void Alerte1_W::StaticText2_Open(platform::Label*) {}
void Alerte1_W::PushButton1_Action(platform::PushButton*) { Instance()->close(); }
void Alerte1_W::PushButton1_Open(platform::PushButton*) {}
