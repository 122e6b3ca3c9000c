#include "coherence/CoherenceRules.h"

namespace coherence {

namespace {

// Variables by their VariableGrille index.
constexpr int kTransferts = 0;
constexpr int kDeplacementsInterieurs = 1;
constexpr int kToilette = 2;
constexpr int kElimination = 3;
constexpr int kHabillage = 4;
constexpr int kAlimentation = 6;
constexpr int kSuiviTraitement = 7;
constexpr int kDeplacementsExterieurs = 10;
constexpr int kAchats = 13;
constexpr int kGestion = 14;
constexpr int kOrientation = 15;
constexpr int kCoherence = 16;

class Lecture {
public:
    explicit Lecture(const Niveaux& n) : n_(n) {}
    bool is(int v, const char* niveau) const { return n_[v] == QLatin1String(niveau); }

private:
    const Niveaux& n_;
};

void marquer(Alerte& a, int v, Marque m) { a.marques.push_back({v, m}); }

// Rule 1: Déplacements intérieurs at A while Cohérence or Orientation is at C.
Alerte regle1(const Lecture& L)
{
    Alerte a;
    if (L.is(kDeplacementsInterieurs, "A") && (L.is(kCoherence, "C") || L.is(kOrientation, "C")))
        a.sort = Sort::Shown;
    return a;
}

// Rule 2: a C among the higher and motor functions against bodily activities at A, or the
// same test as rule 1.
Alerte regle2(const Lecture& L)
{
    Alerte a;
    int nC = 0;
    int ligne = 0;
    bool montrer = false;
    for (int v : {kCoherence, kOrientation, kTransferts, kDeplacementsInterieurs}) {
        if (L.is(v, "C")) {
            ++nC;
            marquer(a, v, Marque::Marked);
        }
    }
    if (nC >= 1) {
        int nA = 0;
        for (int v : {kToilette, kElimination, kHabillage, kAlimentation})
            if (L.is(v, "A")) ++nA;
        if (nA >= 2) {
            montrer = true;
            for (int v : {kToilette, kElimination, kHabillage, kAlimentation})
                marquer(a, v, L.is(v, "A") ? Marque::Marked : Marque::White);
            ligne = 1;
            a.lignes.push_back({0, sousEstimation()});
        }
    }
    if ((L.is(kOrientation, "C") || L.is(kCoherence, "C")) && L.is(kDeplacementsInterieurs, "A")) {
        montrer = true;
        marquer(a, kDeplacementsInterieurs, Marque::Marked);
        a.lignes.push_back({ligne, questionDeplacementInterieur()});
    }
    a.sort = montrer ? Sort::Shown : Sort::ClosedUnseen;
    return a;
}

// Rule 3: Orientation or Cohérence at C against an outdoor or managing activity at A.
Alerte regle3(const Lecture& L)
{
    Alerte a;
    const bool holds = (L.is(kOrientation, "C") || L.is(kCoherence, "C")) &&
                       (L.is(kDeplacementsExterieurs, "A") || L.is(kGestion, "A") || L.is(kAchats, "A") ||
                        L.is(kSuiviTraitement, "A"));
    if (!holds) return a;
    if (L.is(kOrientation, "C")) marquer(a, kOrientation, Marque::BoldOnly);
    if (L.is(kCoherence, "C")) marquer(a, kCoherence, Marque::BoldOnly);
    for (int v : {kDeplacementsExterieurs, kGestion, kAchats, kSuiviTraitement})
        if (L.is(v, "A")) marquer(a, v, Marque::Marked);
    a.sort = Sort::Shown;
    return a;
}

// Rule 4: the four higher and motor functions at A against bodily activities mostly at B or C.
Alerte regle4(const Lecture& L)
{
    Alerte a;
    int nB = 0;
    int nC = 0;
    int nA = 0;
    for (int v : {kToilette, kHabillage, kElimination, kAlimentation}) {
        if (L.is(v, "B")) {
            ++nB;
            marquer(a, v, Marque::BoldOnly);
        } else if (L.is(v, "C")) {
            ++nC;
            marquer(a, v, Marque::BoldOnly);
        }
    }
    if (nC >= 2 || (nB >= 3 && nC == 1)) {
        for (int v : {kTransferts, kDeplacementsInterieurs, kOrientation, kCoherence}) {
            if (L.is(v, "A")) {
                ++nA;
                marquer(a, v, Marque::Marked);
            }
        }
    }
    a.sort = nA == 4 ? Sort::Shown : Sort::ClosedUnseen;
    return a;
}

}  // namespace

QString sousEstimation()
{
    return QStringLiteral(
        "Cette situation peut être réelle ou liée à une sous-estimation de certaines variables. "
        "Vérifiez les réponses aux questions posées pour les QUATRE ADVERBES (attention à 'spontanément' "
        "et à 'habituellement' ...).");
}

QString questionDeplacementInterieur()
{
    return QStringLiteral("Attention : Le codage pour le déplacement intérieur est-il bien A ?");
}

QString aucuneIncoherence()
{
    return QStringLiteral("Il n'y a aucune incohérence évidente dans cette évaluation.");
}

Verification verifier(const Niveaux& niveaux)
{
    const Lecture L(niveaux);
    Verification r;
    r.alerte1 = regle1(L);
    r.alerte2 = regle2(L);
    r.alerte3 = regle3(L);
    r.alerte4 = regle4(L);
    r.message = r.alerte1.sort != Sort::Shown && r.alerte2.sort != Sort::Shown &&
                r.alerte3.sort != Sort::Shown && r.alerte4.sort != Sort::Shown;
    return r;
}

}  // namespace coherence
