/*
 * Keeps the box grid of one evaluation and derives from it a level per row, a level per variable
 * and a GIR text. Each setBox change reports the box and then runs its column's rule. That rule
 * may set other boxes of the same row through setBox again, and the check for an unchanged value
 * ends this nesting. Every rule ends with verifnivo1 and verifnivo2 for its row, and verifnivo2
 * then runs CalculGIR. CalculGIR weighs the levels of eight variables per group A..H against each
 * group's thresholds to get a rank, maps the rank to a digit and, for 5 and 6, appends a letter.
 */
#include "grid/GrilleAGGIR.h"

namespace {

// Sizes the weight columns and the threshold table, and bounds the group loop in rank().
constexpr int kGroupCount = 8;  // groups A to H

// Weights of the published group table, laid out as published: one line per discriminant
// variable, one column per group A..H. Level A weighs nothing.
struct Weights {
    // Index into nivo2ST_ of the variable whose level selects the weight; a variable not listed
    // here adds nothing to any group sum.
    int variable;
    std::array<int, kGroupCount> levelC;
    std::array<int, kGroupCount> levelB;
};

constexpr std::array<Weights, 8> kWeights{{
    // variable, then its weights at C and at B in groups A to H
    {grid::kCoherence, {2000, 1500, 0, 0, 400, 200, 150, 0}, {0, 320, 0, 0, 0, 100, 0, 0}},
    {grid::kOrientation, {1200, 1200, 0, 0, 400, 200, 150, 0}, {0, 120, 0, 0, 0, 100, 0, 0}},
    {grid::kToilette, {40, 40, 40, 0, 400, 500, 300, 3000}, {16, 16, 16, 0, 100, 100, 200, 2000}},
    {grid::kHabillage, {40, 40, 40, 0, 400, 500, 300, 3000}, {16, 16, 16, 0, 100, 100, 200, 2000}},
    {grid::kAlimentation, {60, 60, 60, 2000, 400, 500, 500, 3000}, {20, 0, 20, 200, 100, 100, 200, 2000}},
    {grid::kElimination, {100, 100, 160, 400, 800, 500, 500, 3000}, {16, 16, 20, 200, 100, 100, 200, 2000}},
    {grid::kTransferts,
     {800, 800, 1000, 2000, 800, 500, 400, 1000},
     {120, 120, 200, 200, 100, 100, 200, 2000}},
    {grid::kDeplacementsInterieurs,
     {200, -80, 400, 200, 200, 200, 200, 1000},
     {32, -40, 40, 0, 0, 0, 100, 1000}},
}};

// One cut of a group: a sum at or above minimum yields rank.
struct Threshold {
    int minimum;
    int rank;
};

// Thresholds of each group, highest first; entries of rank 0 are unused. A sum below every
// threshold of group H gives rank 13.
constexpr std::array<std::array<Threshold, 3>, kGroupCount> kThresholds{{
    {{{4380, 1}, {4140, 2}, {3390, 3}}},
    {{{2016, 4}}},
    {{{1700, 5}, {1432, 6}}},
    {{{2400, 7}}},
    {{{1200, 8}}},
    {{{800, 9}}},
    {{{650, 10}}},
    {{{4000, 11}, {2000, 12}}},
}};
// Rank when no group reaches any threshold, for example when every weighted variable is at A and
// all sums are 0; CalculGIR turns it into "6".
constexpr int kLastRank = 13;

// The enum value is used directly as the column index, so ColonneCase values must run from 0 to
// kColumnCount-1.
int columnIndex(ColonneCase colonne) { return static_cast<int>(colonne); }

}  // namespace

// ---- Boxes -------------------------------------------------------------------------------------

bool& GrilleAGGIR::boxAt(ColonneCase colonne, int ligne) { return boxes_[columnIndex(colonne)][ligne]; }

// Neither overload checks the row: every path that reaches them has already tested it with
// isValidRow.
bool GrilleAGGIR::boxAt(ColonneCase colonne, int ligne) const { return boxes_[columnIndex(colonne)][ligne]; }

void GrilleAGGIR::setBox(ColonneCase colonne, int ligne, bool coche)
{
    if (!isValidRow(ligne)) return;
    bool& value = boxAt(colonne, ligne);
    // Stops the nesting: a rule that sets a box already holding the value runs nothing, so the
    // columns can untick one another without looping.
    if (value == coche) return;
    value = coche;
    // The observer sees the new value before the column's rule changes any other box, so reports
    // arrive in the order the changes happen.
    if (onBoxChanged) onBoxChanged(colonne, ligne, coche);

    switch (colonne) {
        case ColonneCase::nefaitpas:
            nefaitpascb_Action(ligne);
            break;
        case ColonneCase::spontanement:
            spontanementcb_Action(ligne);
            break;
        case ColonneCase::totalement:
            totalementcb_Action(ligne);
            break;
        case ColonneCase::correctement:
            correctementcb_Action(ligne);
            break;
        case ColonneCase::habituellement:
            habituellementcb_Action(ligne);
            break;
        case ColonneCase::aucunpb:
            aucunpbcb_Action(ligne);
            break;
    }
}

bool GrilleAGGIR::box(ColonneCase colonne, int ligne) const
{
    return isValidRow(ligne) && boxAt(colonne, ligne);
}

int GrilleAGGIR::tickedAdverbs(int ligne) const
{
    int n = 0;
    for (ColonneCase adverb : grid::kAdverbs) n += boxAt(adverb, ligne) ? 1 : 0;
    return n;
}

// ---- Rules -------------------------------------------------------------------------------------

void GrilleAGGIR::nefaitpascb_Action(int ligne)
{
    // Ticking nefaitpas ticks all four adverbs and unticks aucunpb, which gives level C; unticking
    // it changes no other box, so the four adverbs stay and the level stays C.
    if (boxAt(ColonneCase::nefaitpas, ligne)) {
        // The third adverb is ticked on the way to four: no question for it.
        PasCheck3Adv_ = true;
        for (ColonneCase adverb : grid::kAdverbs) setBox(adverb, ligne, true);
        PasCheck3Adv_ = false;
        setBox(ColonneCase::aucunpb, ligne, false);
    }
    verifnivo1(ligne);
    verifnivo2(ligne);
}

void GrilleAGGIR::spontanementcb_Action(int ligne) { adverbAction(ColonneCase::spontanement, ligne); }

void GrilleAGGIR::totalementcb_Action(int ligne) { adverbAction(ColonneCase::totalement, ligne); }

void GrilleAGGIR::correctementcb_Action(int ligne) { adverbAction(ColonneCase::correctement, ligne); }

void GrilleAGGIR::habituellementcb_Action(int ligne) { adverbAction(ColonneCase::habituellement, ligne); }

void GrilleAGGIR::adverbAction(ColonneCase colonne, int ligne)
{
    // Ticking an adverb excludes aucunpb and may raise the three-adverb question; unticking one
    // breaks a full row, so nefaitpas goes off. Example: with nefaitpas and four adverbs ticked,
    // unticking totalement leaves three adverbs, nefaitpas off and level B.
    if (boxAt(colonne, ligne)) {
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
    // Ticking aucunpb clears every other box of the row, giving level A. Because ticking any other
    // box unticks aucunpb, unticking it leaves the row empty and not coded.
    if (boxAt(ColonneCase::aucunpb, ligne)) {
        for (ColonneCase adverb : grid::kAdverbs) setBox(adverb, ligne, false);
        setBox(ColonneCase::nefaitpas, ligne, false);
    }
    verifnivo1(ligne);
    verifnivo2(ligne);
}

// ---- Three-adverb question ---------------------------------------------------------------------

QString GrilleAGGIR::Check3AdvMessage()
{
    return QStringLiteral(
        "Vous avez coché TROIS ADVERBES pour cette variable...\r"
        "Confirmez-vous qu'il ne s'agit pas d'une situation où il faut tout "
        "faire à la place, tout 'faire faire' ou tout refaire à chaque fois ?");
}

QString GrilleAGGIR::Check3AdvExplication()
{
    return QStringLiteral("Si vous choisissez NON, les cases seront décochées. ");
}

bool GrilleAGGIR::PasCheck3Adv() const { return PasCheck3Adv_; }

// Asks only when the row holds exactly three adverbs; stopcontrol and PasCheck3Adv_ keep it
// silent, and without onCheck3Adv the three adverbs stay. On "Non" the adverbs are unticked
// through setBox, so the row ends with no box and its level goes back to not coded.
void GrilleAGGIR::Check3Adv(int ligne)
{
    if (stopcontrol && stopcontrol()) return;
    if (PasCheck3Adv_) return;
    if (!isValidRow(ligne) || tickedAdverbs(ligne) != 3) return;
    if (!onCheck3Adv || onCheck3Adv(ligne)) return;
    for (ColonneCase adverb : grid::kAdverbs) setBox(adverb, ligne, false);
}

// ---- Levels ------------------------------------------------------------------------------------

QString GrilleAGGIR::levelText(Level niveau)
{
    // Not coded (0) gives an empty string, which is what girShown and the window read as "no
    // value".
    switch (niveau) {
        case 'A':
            return QStringLiteral("A");
        case 'B':
            return QStringLiteral("B");
        case 'C':
            return QStringLiteral("C");
        default:
            return QString();
    }
}

QString GrilleAGGIR::nivo1ST(int ligne) const
{
    return isValidRow(ligne) ? levelText(nivo1ST_[ligne]) : QString();
}

QString GrilleAGGIR::nivo2ST(int variable) const
{
    if (variable < 0 || variable >= grid::kVariableCount) return QString();
    return levelText(nivo2ST_[variable]);
}

void GrilleAGGIR::verifnivo1(int ligne)
{
    if (!isValidRow(ligne)) return;
    const int adverbs = tickedAdverbs(ligne);
    Level niveau;
    // Order matters: no box gives not coded; four adverbs give C whether or not nefaitpas is
    // ticked; aucunpb alone gives A; anything else, such as one to three adverbs, gives B.
    if (adverbs == 0 && !boxAt(ColonneCase::nefaitpas, ligne) && !boxAt(ColonneCase::aucunpb, ligne))
        niveau = 0;
    else if (adverbs == 4)
        niveau = 'C';
    else if (adverbs == 0 && boxAt(ColonneCase::aucunpb, ligne))
        niveau = 'A';
    else
        niveau = 'B';

    // An unchanged level sends no report, so observers see only real changes.
    if (nivo1ST_[ligne] == niveau) return;
    nivo1ST_[ligne] = niveau;
    if (onNivo1Changed) onNivo1Changed(ligne, levelText(niveau));
}

// Reads the row levels from nivo1ST_, so verifnivo1 must already have updated the changed row.
GrilleAGGIR::Level GrilleAGGIR::variableLevel(int variable) const
{
    const grid::VariableRows& v = grid::kVariables[variable];
    int nA = 0;
    int nB = 0;
    int nC = 0;
    for (int ligne = v.firstRow; ligne < v.firstRow + v.rowCount; ++ligne) {
        switch (nivo1ST_[ligne]) {
            case 'A':
                ++nA;
                break;
            case 'B':
                ++nB;
                break;
            case 'C':
                ++nC;
                break;
            default:
                return 0;  // a row not coded leaves the variable not coded
        }
    }
    const int n = v.rowCount;
    // Every row at A gives A, whatever the rule.
    if (nA == n) return 'A';
    switch (v.rule) {
        case grid::VariableRule::Copy:
            // With one row this copies the row's level; with several rows, any mix short of all B
            // gives C, so A with B gives C.
            return nB == n ? 'B' : 'C';
        case grid::VariableRule::Toilette:
        case grid::VariableRule::Habillage:
            // Only all rows at C give C; any mix gives B.
            return nC == n ? 'C' : 'B';
        case grid::VariableRule::Alimentation:
            // C needs no row at A and at least one at C, so C with A gives B.
            return nA == 0 && nC > 0 ? 'C' : 'B';
        case grid::VariableRule::AnyC:
            return nC > 0 ? 'C' : 'B';
    }
    // Reached only for a rule value that none of the listed cases covers.
    return 'B';
}

void GrilleAGGIR::verifnivo2(int ligne)
{
    // A row that belongs to no variable (negative index) changes no variable level, but the GIR is
    // still recomputed.
    const int variable = grid::variableOfRow(ligne);
    if (variable >= 0) {
        const Level niveau = variableLevel(variable);
        if (nivo2ST_[variable] != niveau) {
            nivo2ST_[variable] = niveau;
            if (onNivo2Changed) onNivo2Changed(variable, levelText(niveau));
        }
    }
    CalculGIR();
}

// ---- GIR ---------------------------------------------------------------------------------------

QString GrilleAGGIR::GIRST() const { return GIRST_; }

bool GrilleAGGIR::girShown() const { return !GIRST_.isEmpty(); }

// Groups are tried in order A..H and the first threshold reached wins. Example: with all eight
// weighted variables at C, group A sums 2000+1200+40+40+60+100+800+200 = 4440, which is at least
// 4380, giving rank 1.
int GrilleAGGIR::rank() const
{
    for (int group = 0; group < kGroupCount; ++group) {
        int sum = 0;
        for (const Weights& p : kWeights) {
            const Level niveau = nivo2ST_[p.variable];
            if (niveau == 'C')
                sum += p.levelC[group];
            else if (niveau == 'B')
                sum += p.levelB[group];
        }
        for (const Threshold& s : kThresholds[group]) {
            // Skips the padding entries (rank 0) of groups with fewer than three thresholds;
            // within a group the highest minimum is tried first.
            if (s.rank != 0 && sum >= s.minimum) return s.rank;
        }
    }
    return kLastRank;
}

void GrilleAGGIR::CalculGIR()
{
    const QString before = GIRST_;

    bool coded = true;
    // A GIR needs every variable coded, not only the eight that carry weights.
    for (Level niveau : nivo2ST_) {
        if (niveau == 0) {
            coded = false;
            break;
        }
    }

    if (!coded) {
        GIRST_ = QString();
    } else {
        const int r = rank();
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
            // Runs while GIRST_ still holds the bare digit, which it reads to choose between the 5
            // and 6 forms.
            AddLettreGIR56();
        }
    }

    // One report per computation, with the final text: "5" alone is never a GIR to show.
    if (GIRST_ != before && onGIRChanged) onGIRChanged(GIRST_);
}

void GrilleAGGIR::AddLettreGIR56()
{
    const bool five = GIRST_ == QLatin1String("5");
    if (!five && GIRST_ != QLatin1String("6")) return;

    // Both variables are coded here, because CalculGIR only gets this far once all variables are.
    // Example: e at B and l at A give 'B', so "5" becomes "5B"; e at A simply copies l's level.
    const Level e = nivo2ST_[grid::kDeplacementsExterieurs];
    const Level l = nivo2ST_[grid::kAlerter];
    Level letter = 0;
    if (e == 'A') letter = l;
    if (e == 'B') letter = l == 'C' ? 'C' : 'B';
    if (e == 'C') letter = 'C';

    switch (letter) {
        case 'A':
            GIRST_ = five ? QStringLiteral("5A") : QStringLiteral("6A");
            break;
        case 'B':
            GIRST_ = five ? QStringLiteral("5B") : QStringLiteral("6B");
            break;
        case 'C':
            GIRST_ = five ? QStringLiteral("5C") : QStringLiteral("6C");
            break;
        default:
            break;
    }
}

// ---- Home or institution preset ----------------------------------------------------------------

void GrilleAGGIR::PatADomMD_Change(int index)
{
    // Index 1 ticks aucunpb on each listed row, and that rule clears the row's other boxes and
    // sets level A.
    if (index == 1) {
        for (int ligne : grid::kInstitutionRows) setBox(ColonneCase::aucunpb, ligne, true);
        return;
    }
    // Any other index clears all six boxes of those rows, so the rows, their variables and the GIR
    // return to not coded.
    for (int ligne : grid::kInstitutionRows) {
        setBox(ColonneCase::aucunpb, ligne, false);
        setBox(ColonneCase::nefaitpas, ligne, false);
        for (ColonneCase adverb : grid::kAdverbs) setBox(adverb, ligne, false);
    }
}
