/*
 * Decides, from the level texts alone, what each of the four alert windows does. check runs four
 * independent rules through a LevelReader. Each rule returns an AlertPlan with the window's fate,
 * its marks in the order they were set, and its explanation lines. The closing message is set only
 * when no plan's fate is Shown.
 */
#include "coherence/CoherenceRules.h"

#include "grid/Variables.h"

namespace coherence {

namespace {

using grid::kAchats;
using grid::kAlimentation;
using grid::kCoherence;
using grid::kDeplacementsExterieurs;
using grid::kDeplacementsInterieurs;
using grid::kElimination;
using grid::kGestion;
using grid::kHabillage;
using grid::kOrientation;
using grid::kSuiviTraitement;
using grid::kToilette;
using grid::kTransferts;

class LevelReader {
public:
    explicit LevelReader(const Levels& n) : n_(n) {}
    // The comparison is exact, so "a" or " A" counts as no level.
    bool is(int v, const char* level) const { return n_[v] == QLatin1String(level); }

private:
    const Levels& n_;
};

void addMark(AlertPlan& a, int v, Mark m) { a.marks.push_back({v, m}); }

// Rule 1: Déplacements intérieurs at A while Cohérence or Orientation is at C.
AlertPlan rule1(const LevelReader& L)
{
    AlertPlan a;
    if (L.is(kDeplacementsInterieurs, "A") && (L.is(kCoherence, "C") || L.is(kOrientation, "C")))
        a.fate = Fate::Shown;
    return a;
}

// Rule 2: a C among the higher and motor functions against bodily activities at A, or the
// same test as rule 1.
AlertPlan rule2(const LevelReader& L)
{
    AlertPlan a;
    int nC = 0;
    int lineIndex = 0;
    bool show = false;
    for (int v : {kCoherence, kOrientation, kTransferts, kDeplacementsInterieurs}) {
        if (L.is(v, "C")) {
            ++nC;
            addMark(a, v, Mark::Marked);
        }
    }
    if (nC >= 1) {
        int nA = 0;
        for (int v : {kToilette, kElimination, kHabillage, kAlimentation})
            if (L.is(v, "A")) ++nA;
        if (nA >= 2) {
            show = true;
            for (int v : {kToilette, kElimination, kHabillage, kAlimentation})
                addMark(a, v, L.is(v, "A") ? Mark::Marked : Mark::White);
            lineIndex = 1;
            a.lines.push_back({0, underEstimationText()});
        }
    }
    if ((L.is(kOrientation, "C") || L.is(kCoherence, "C")) && L.is(kDeplacementsInterieurs, "A")) {
        show = true;
        addMark(a, kDeplacementsInterieurs, Mark::Marked);
        a.lines.push_back({lineIndex, indoorMovingQuestionText()});
    }
    // When no test held, the window is still made and closed unseen. Any C marks from the first
    // loop stay in the plan.
    a.fate = show ? Fate::Shown : Fate::ClosedUnseen;
    return a;
}

// Rule 3: Orientation or Cohérence at C against an outdoor or managing activity at A.
AlertPlan rule3(const LevelReader& L)
{
    AlertPlan a;
    const bool holds = (L.is(kOrientation, "C") || L.is(kCoherence, "C")) &&
                       (L.is(kDeplacementsExterieurs, "A") || L.is(kGestion, "A") || L.is(kAchats, "A") ||
                        L.is(kSuiviTraitement, "A"));
    // When the rule does not hold, the plan stays Untouched with no marks.
    if (!holds) return a;
    if (L.is(kOrientation, "C")) addMark(a, kOrientation, Mark::BoldOnly);
    if (L.is(kCoherence, "C")) addMark(a, kCoherence, Mark::BoldOnly);
    for (int v : {kDeplacementsExterieurs, kGestion, kAchats, kSuiviTraitement})
        if (L.is(v, "A")) addMark(a, v, Mark::Marked);
    a.fate = Fate::Shown;
    return a;
}

// Rule 4: the four higher and motor functions at A against bodily activities mostly at B or C.
AlertPlan rule4(const LevelReader& L)
{
    AlertPlan a;
    int nB = 0;
    int nC = 0;
    int nA = 0;
    // B and C activities are set bold before the condition is known, so these marks stay even when
    // the plan ends ClosedUnseen.
    for (int v : {kToilette, kHabillage, kElimination, kAlimentation}) {
        if (L.is(v, "B")) {
            ++nB;
            addMark(a, v, Mark::BoldOnly);
        } else if (L.is(v, "C")) {
            ++nC;
            addMark(a, v, Mark::BoldOnly);
        }
    }
    // B,B,B,C gives nB = 3 and nC = 1 and passes. C,C,A,A passes on nC = 2. B,B,C,A fails, because
    // it has only two Bs against one C.
    if (nC >= 2 || (nB >= 3 && nC == 1)) {
        for (int v : {kTransferts, kDeplacementsInterieurs, kOrientation, kCoherence}) {
            if (L.is(v, "A")) {
                ++nA;
                addMark(a, v, Mark::Marked);
            }
        }
    }
    // The window shows only when all four functions are at A, and only counts from the second loop
    // decide this.
    a.fate = nA == 4 ? Fate::Shown : Fate::ClosedUnseen;
    return a;
}

}  // namespace

QString underEstimationText()
{
    return QStringLiteral(
        "Cette situation peut être réelle ou liée à une sous-estimation de certaines variables. "
        "Vérifiez les réponses aux questions posées pour les QUATRE ADVERBES (attention à 'spontanément' "
        "et à 'habituellement' ...).");
}

QString indoorMovingQuestionText()
{
    return QStringLiteral("Attention : Le codage pour le déplacement intérieur est-il bien A ?");
}

QString noIncoherenceText()
{
    return QStringLiteral("Il n'y a aucune incohérence évidente dans cette évaluation.");
}

CheckResult check(const Levels& levels)
{
    const LevelReader L(levels);
    CheckResult r;
    r.alerte1 = rule1(L);
    r.alerte2 = rule2(L);
    r.alerte3 = rule3(L);
    r.alerte4 = rule4(L);
    // The message depends only on whether any plan was Shown. A window closed unseen does not
    // prevent it.
    r.message = r.alerte1.fate != Fate::Shown && r.alerte2.fate != Fate::Shown &&
                r.alerte3.fate != Fate::Shown && r.alerte4.fate != Fate::Shown;
    return r;
}

}  // namespace coherence
