#include "grid/GrilleAGGIR.h"

namespace {

constexpr int kGroupCount = 8;  // groups A to H

// Weights of the published group table, laid out as published: one line per discriminant
// variable, one column per group A..H. Level A weighs nothing.
struct Poids {
    int variable;
    std::array<int, kGroupCount> niveauC;
    std::array<int, kGroupCount> niveauB;
};

constexpr std::array<Poids, 8> kPoids{{
    //   variable          A     B     C     D    E    F    G     H
    {16, {2000, 1500, 0, 0, 400, 200, 150, 0}, {0, 320, 0, 0, 0, 100, 0, 0}},       // Cohérence
    {15, {1200, 1200, 0, 0, 400, 200, 150, 0}, {0, 120, 0, 0, 0, 100, 0, 0}},       // Orientation
    {2, {40, 40, 40, 0, 400, 500, 300, 3000}, {16, 16, 16, 0, 100, 100, 200, 2000}},  // Toilette
    {4, {40, 40, 40, 0, 400, 500, 300, 3000}, {16, 16, 16, 0, 100, 100, 200, 2000}},  // Habillage
    {6, {60, 60, 60, 2000, 400, 500, 500, 3000},
     {20, 0, 20, 200, 100, 100, 200, 2000}},  // Alimentation
    {3, {100, 100, 160, 400, 800, 500, 500, 3000},
     {16, 16, 20, 200, 100, 100, 200, 2000}},  // Elimination
    {0, {800, 800, 1000, 2000, 800, 500, 400, 1000},
     {120, 120, 200, 200, 100, 100, 200, 2000}},  // Transferts
    {1, {200, -80, 400, 200, 200, 200, 200, 1000},
     {32, -40, 40, 0, 0, 0, 100, 1000}},  // Déplacements intérieurs
}};

struct Seuil {
    int seuil;
    int rang;
};

// Thresholds of each group, highest first; entries of rank 0 are unused. A sum below every
// threshold of group H gives rank 13.
constexpr std::array<std::array<Seuil, 3>, kGroupCount> kSeuils{{
    {{{4380, 1}, {4140, 2}, {3390, 3}}},
    {{{2016, 4}}},
    {{{1700, 5}, {1432, 6}}},
    {{{2400, 7}}},
    {{{1200, 8}}},
    {{{800, 9}}},
    {{{650, 10}}},
    {{{4000, 11}, {2000, 12}}},
}};
constexpr int kDernierRang = 13;

int indexColonne(ColonneCase colonne) { return static_cast<int>(colonne); }

}  // namespace

// ---- Boxes -------------------------------------------------------------------------------------

bool &GrilleAGGIR::caseDe(ColonneCase colonne, int ligne)
{
    return cases_[indexColonne(colonne)][ligne];
}

bool GrilleAGGIR::caseDe(ColonneCase colonne, int ligne) const
{
    return cases_[indexColonne(colonne)][ligne];
}

void GrilleAGGIR::setBox(ColonneCase colonne, int ligne, bool coche)
{
    if (!ligneValide(ligne))
        return;
    bool &valeur = caseDe(colonne, ligne);
    if (valeur == coche)
        return;
    valeur = coche;
    if (onBoxChanged)
        onBoxChanged(colonne, ligne, coche);

    switch (colonne) {
    case ColonneCase::nefaitpas: nefaitpascb_Action(ligne); break;
    case ColonneCase::spontanement: spontanementcb_Action(ligne); break;
    case ColonneCase::totalement: totalementcb_Action(ligne); break;
    case ColonneCase::correctement: correctementcb_Action(ligne); break;
    case ColonneCase::habituellement: habituellementcb_Action(ligne); break;
    case ColonneCase::aucunpb: aucunpbcb_Action(ligne); break;
    }
}

bool GrilleAGGIR::box(ColonneCase colonne, int ligne) const
{
    return ligneValide(ligne) && caseDe(colonne, ligne);
}

int GrilleAGGIR::adverbesCoches(int ligne) const
{
    int n = 0;
    for (ColonneCase adverbe : grid::kAdverbs)
        n += caseDe(adverbe, ligne) ? 1 : 0;
    return n;
}

// ---- Rules -------------------------------------------------------------------------------------

void GrilleAGGIR::nefaitpascb_Action(int ligne)
{
    if (caseDe(ColonneCase::nefaitpas, ligne)) {
        // The third adverb is ticked on the way to four: no question for it.
        PasCheck3Adv_ = true;
        for (ColonneCase adverbe : grid::kAdverbs)
            setBox(adverbe, ligne, true);
        PasCheck3Adv_ = false;
        setBox(ColonneCase::aucunpb, ligne, false);
    }
    verifnivo1(ligne);
    verifnivo2(ligne);
}

void GrilleAGGIR::spontanementcb_Action(int ligne)
{
    adverbeAction(ColonneCase::spontanement, ligne);
}

void GrilleAGGIR::totalementcb_Action(int ligne)
{
    adverbeAction(ColonneCase::totalement, ligne);
}

void GrilleAGGIR::correctementcb_Action(int ligne)
{
    adverbeAction(ColonneCase::correctement, ligne);
}

void GrilleAGGIR::habituellementcb_Action(int ligne)
{
    adverbeAction(ColonneCase::habituellement, ligne);
}

void GrilleAGGIR::adverbeAction(ColonneCase colonne, int ligne)
{
    if (caseDe(colonne, ligne)) {
        setBox(ColonneCase::aucunpb, ligne, false);
        Check3Adv(ligne);
    } else {
        setBox(ColonneCase::nefaitpas, ligne, false);
    }
    verifnivo1(ligne);
    verifnivo2(ligne);
}

void GrilleAGGIR::aucunpbcb_Action(int ligne)
{
    if (caseDe(ColonneCase::aucunpb, ligne)) {
        for (ColonneCase adverbe : grid::kAdverbs)
            setBox(adverbe, ligne, false);
        setBox(ColonneCase::nefaitpas, ligne, false);
    }
    verifnivo1(ligne);
    verifnivo2(ligne);
}

// ---- Three-adverb question ---------------------------------------------------------------------

QString GrilleAGGIR::Check3AdvMessage()
{
    return QStringLiteral("Vous avez coché TROIS ADVERBES pour cette variable...\r"
                          "Confirmez-vous qu'il ne s'agit pas d'une situation où il faut tout "
                          "faire à la place, tout 'faire faire' ou tout refaire à chaque fois ?");
}

QString GrilleAGGIR::Check3AdvExplication()
{
    return QStringLiteral("Si vous choisissez NON, les cases seront décochées. ");
}

bool GrilleAGGIR::PasCheck3Adv() const
{
    return PasCheck3Adv_;
}

void GrilleAGGIR::Check3Adv(int ligne)
{
    if (stopcontrol && stopcontrol())
        return;
    if (PasCheck3Adv_)
        return;
    if (!ligneValide(ligne) || adverbesCoches(ligne) != 3)
        return;
    if (!onCheck3Adv || onCheck3Adv(ligne))
        return;
    for (ColonneCase adverbe : grid::kAdverbs)
        setBox(adverbe, ligne, false);
}

// ---- Levels ------------------------------------------------------------------------------------

QString GrilleAGGIR::texteNiveau(Lettre niveau)
{
    switch (niveau) {
    case 'A': return QStringLiteral("A");
    case 'B': return QStringLiteral("B");
    case 'C': return QStringLiteral("C");
    default: return QString();
    }
}

QString GrilleAGGIR::nivo1ST(int ligne) const
{
    return ligneValide(ligne) ? texteNiveau(nivo1ST_[ligne]) : QString();
}

QString GrilleAGGIR::nivo2ST(int variable) const
{
    if (variable < 0 || variable >= grid::kVariableCount)
        return QString();
    return texteNiveau(nivo2ST_[variable]);
}

void GrilleAGGIR::verifnivo1(int ligne)
{
    if (!ligneValide(ligne))
        return;
    const int adverbes = adverbesCoches(ligne);
    Lettre niveau;
    if (adverbes == 0 && !caseDe(ColonneCase::nefaitpas, ligne)
        && !caseDe(ColonneCase::aucunpb, ligne))
        niveau = 0;
    else if (adverbes == 4)
        niveau = 'C';
    else if (adverbes == 0 && caseDe(ColonneCase::aucunpb, ligne))
        niveau = 'A';
    else
        niveau = 'B';

    if (nivo1ST_[ligne] == niveau)
        return;
    nivo1ST_[ligne] = niveau;
    if (onNivo1Changed)
        onNivo1Changed(ligne, texteNiveau(niveau));
}

GrilleAGGIR::Lettre GrilleAGGIR::niveauVariable(int variable) const
{
    const grid::VariableRows &v = grid::kVariables[variable];
    int nA = 0;
    int nB = 0;
    int nC = 0;
    for (int ligne = v.firstRow; ligne < v.firstRow + v.rowCount; ++ligne) {
        switch (nivo1ST_[ligne]) {
        case 'A': ++nA; break;
        case 'B': ++nB; break;
        case 'C': ++nC; break;
        default: return 0;  // a row not coded leaves the variable not coded
        }
    }
    const int n = v.rowCount;
    if (nA == n)
        return 'A';
    switch (v.rule) {
    case grid::VariableRule::Copy:
        return nB == n ? 'B' : 'C';
    case grid::VariableRule::Toilette:
    case grid::VariableRule::Habillage:
        return nC == n ? 'C' : 'B';
    case grid::VariableRule::Alimentation:
        return nA == 0 && nC > 0 ? 'C' : 'B';
    case grid::VariableRule::AnyC:
        return nC > 0 ? 'C' : 'B';
    }
    return 'B';
}

void GrilleAGGIR::verifnivo2(int ligne)
{
    const int variable = grid::variableOfRow(ligne);
    if (variable >= 0) {
        const Lettre niveau = niveauVariable(variable);
        if (nivo2ST_[variable] != niveau) {
            nivo2ST_[variable] = niveau;
            if (onNivo2Changed)
                onNivo2Changed(variable, texteNiveau(niveau));
        }
    }
    CalculGIR();
}

// ---- GIR ---------------------------------------------------------------------------------------

QString GrilleAGGIR::GIRST() const
{
    return GIRST_;
}

bool GrilleAGGIR::girAffiche() const
{
    return !GIRST_.isEmpty();
}

int GrilleAGGIR::rang() const
{
    for (int groupe = 0; groupe < kGroupCount; ++groupe) {
        int somme = 0;
        for (const Poids &p : kPoids) {
            const Lettre niveau = nivo2ST_[p.variable];
            if (niveau == 'C')
                somme += p.niveauC[groupe];
            else if (niveau == 'B')
                somme += p.niveauB[groupe];
        }
        for (const Seuil &s : kSeuils[groupe]) {
            if (s.rang != 0 && somme >= s.seuil)
                return s.rang;
        }
    }
    return kDernierRang;
}

void GrilleAGGIR::CalculGIR()
{
    const QString avant = GIRST_;

    bool code = true;
    for (Lettre niveau : nivo2ST_) {
        if (niveau == 0) {
            code = false;
            break;
        }
    }

    if (!code) {
        GIRST_ = QString();
    } else {
        const int r = rang();
        if (r == 1) {
            GIRST_ = QStringLiteral("1");
        } else if (r <= 7) {
            GIRST_ = QStringLiteral("2");
        } else if (r <= 9) {
            GIRST_ = QStringLiteral("3");
        } else if (r <= 11) {
            GIRST_ = QStringLiteral("4");
        } else {
            GIRST_ = r == 12 ? QStringLiteral("5") : QStringLiteral("6");
            AddLettreGIR56();
        }
    }

    // One report per computation, with the final text: "5" alone is never a GIR to show.
    if (GIRST_ != avant && onGIRChanged)
        onGIRChanged(GIRST_);
}

void GrilleAGGIR::AddLettreGIR56()
{
    const bool cinq = GIRST_ == QLatin1String("5");
    if (!cinq && GIRST_ != QLatin1String("6"))
        return;

    const Lettre e = nivo2ST_[grid::kVariableDeplacementsExterieurs];
    const Lettre l = nivo2ST_[grid::kVariableAlerter];
    Lettre lettre = 0;
    if (e == 'A')
        lettre = l;
    if (e == 'B')
        lettre = l == 'C' ? 'C' : 'B';
    if (e == 'C')
        lettre = 'C';

    switch (lettre) {
    case 'A': GIRST_ = cinq ? QStringLiteral("5A") : QStringLiteral("6A"); break;
    case 'B': GIRST_ = cinq ? QStringLiteral("5B") : QStringLiteral("6B"); break;
    case 'C': GIRST_ = cinq ? QStringLiteral("5C") : QStringLiteral("6C"); break;
    default: break;
    }
}

// ---- Home or institution preset ----------------------------------------------------------------

void GrilleAGGIR::PatADomMD_Change(int index)
{
    if (index == 1) {
        for (int ligne : grid::kInstitutionRows)
            setBox(ColonneCase::aucunpb, ligne, true);
        return;
    }
    for (int ligne : grid::kInstitutionRows) {
        setBox(ColonneCase::aucunpb, ligne, false);
        setBox(ColonneCase::nefaitpas, ligne, false);
        for (ColonneCase adverbe : grid::kAdverbs)
            setBox(adverbe, ligne, false);
    }
}
