#pragma once

#include <QString>
#include <array>
#include <vector>

#include "grid/GridTables.h"

// The four coherence rules of a coded grid, apart from any window: from the 17 variable levels
// to what each alert window gets and whether the closing message shows.
namespace coherence {

// The level of each variable (VariableGrille index): "A", "B", "C"; any other text counts as none.
using Niveaux = std::array<QString, grid::kVariableCount>;

// What happens to one variable on an alert window.
enum class Marque {
    Marked,    // name bold, square red
    BoldOnly,  // name bold, square unchanged
    White,     // square white, name unchanged
};

struct MarqueVariable {
    int variable;
    Marque marque;
    bool operator==(const MarqueVariable&) const = default;
};

// A text written into one explanation line (Alerte_ST index).
struct LigneExplication {
    int index;
    QString texte;
    bool operator==(const LigneExplication&) const = default;
};

// What a run does with an alert window: leaves it alone, shows it modally, or makes it and closes
// it unseen.
enum class Sort { Untouched, Shown, ClosedUnseen };

struct Alerte {
    Sort sort = Sort::Untouched;
    std::vector<MarqueVariable> marques;  // in the order they are set
    std::vector<LigneExplication> lignes;
};

struct Verification {
    Alerte alerte1;  // shown or untouched; it has nothing to mark
    Alerte alerte2;  // shown or closed unseen
    Alerte alerte3;  // shown or untouched
    Alerte alerte4;  // shown or closed unseen
    // "Il n'y a aucune incohérence évidente dans cette évaluation." shows when no window did.
    bool message = false;
};

Verification verifier(const Niveaux& niveaux);

// Texts the rules write into the second window's explanation lines, and the closing message.
QString sousEstimation();
QString questionDeplacementInterieur();
QString aucuneIncoherence();

}  // namespace coherence
