#pragma once

#include <QString>
#include <array>
#include <vector>

#include "grid/GridTables.h"

// The four coherence rules of a coded grid, apart from any window: from the 17 variable levels
// to what each alert window gets and whether the closing message shows.
namespace coherence {

// The level of each variable (VariableGrille index): "A", "B", "C"; any other text counts as none.
using Levels = std::array<QString, grid::kVariableCount>;

// What happens to one variable on an alert window.
enum class Mark {
    Marked,    // name bold, square red
    BoldOnly,  // name bold, square unchanged
    White,     // square white, name unchanged
};

struct VariableMark {
    int variable;
    Mark mark;
    bool operator==(const VariableMark&) const = default;
};

// A text written into one explanation line (Alerte_ST index).
struct ExplanationLine {
    int index;
    QString text;
    bool operator==(const ExplanationLine&) const = default;
};

// What a run does with an alert window: leaves it alone, shows it modally, or makes it and closes
// it unseen.
enum class Fate { Untouched, Shown, ClosedUnseen };

struct AlertPlan {
    Fate fate = Fate::Untouched;
    std::vector<VariableMark> marks;  // in the order they are set
    std::vector<ExplanationLine> lines;
};

struct CheckResult {
    AlertPlan alerte1;  // shown or untouched; it has nothing to mark
    AlertPlan alerte2;  // shown or closed unseen
    AlertPlan alerte3;  // shown or untouched
    AlertPlan alerte4;  // shown or closed unseen
    // "Il n'y a aucune incohérence évidente dans cette évaluation." shows when no window did.
    bool message = false;
};

CheckResult check(const Levels& levels);

// Texts the rules write into the second window's explanation lines, and the closing message.
QString underEstimationText();
QString indoorMovingQuestionText();
QString noIncoherenceText();

}  // namespace coherence
