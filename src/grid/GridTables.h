#pragma once

#include <array>

#include "grid/Variables.h"

// The six boxes of a grid row, in the order of the form's columns and of the stored columns.
enum class ColonneCase { nefaitpas, spontanement, totalement, correctement, habituellement, aucunpb };

// Shape of the AGGIR grid, shared by the model, the form, printing, the coherence check and the
// statistics. Rows are LigneGrille indexes, variables VariableGrille indexes.
namespace grid {

inline constexpr int kRowCount = 24;
inline constexpr int kVariableCount = 17;
inline constexpr int kColumnCount = 6;

inline constexpr std::array<ColonneCase, kColumnCount> kColumns{
    ColonneCase::nefaitpas,    ColonneCase::spontanement,   ColonneCase::totalement,
    ColonneCase::correctement, ColonneCase::habituellement, ColonneCase::aucunpb};

// The four adverbs S, T, C, H.
inline constexpr std::array<ColonneCase, 4> kAdverbs{ColonneCase::spontanement, ColonneCase::totalement,
                                                     ColonneCase::correctement, ColonneCase::habituellement};

// How a variable's level follows from the levels of its rows.
enum class VariableRule {
    Copy,          // one row: the row's level
    Toilette,      // A when all A, C when all C, else B
    Habillage,     // same as Toilette, over three rows
    Alimentation,  // A when both A; C when both C or one C and one B; else B
    AnyC,          // A when both A; C when any C; else B
};

struct VariableRows {
    int firstRow;
    int rowCount;
    VariableRule rule;
};

inline constexpr std::array<VariableRows, kVariableCount> kVariables{{
    {0, 1, VariableRule::Copy},           // 0 Transferts
    {1, 1, VariableRule::Copy},           // 1 Déplacements intérieurs
    {2, 2, VariableRule::Toilette},       // 2 Toilette
    {4, 2, VariableRule::AnyC},           // 3 Elimination
    {6, 3, VariableRule::Habillage},      // 4 Habillage
    {9, 1, VariableRule::Copy},           // 5 Cuisine
    {10, 2, VariableRule::Alimentation},  // 6 Alimentation
    {12, 1, VariableRule::Copy},          // 7 Suivi du traitement
    {13, 1, VariableRule::Copy},          // 8 Ménage
    {14, 1, VariableRule::Copy},          // 9 Alerter
    {15, 1, VariableRule::Copy},          // 10 Déplacements extérieurs
    {16, 1, VariableRule::Copy},          // 11 Transports
    {17, 1, VariableRule::Copy},          // 12 Activités temps libre
    {18, 1, VariableRule::Copy},          // 13 Achats
    {19, 1, VariableRule::Copy},          // 14 Gestion
    {20, 2, VariableRule::AnyC},          // 15 Orientation
    {22, 2, VariableRule::AnyC},          // 16 Cohérence
}};

// The variable that holds a row; -1 for a row outside the grid.
constexpr int variableOfRow(int row)
{
    if (row < 0 || row >= kRowCount) return -1;
    int variable = 0;
    while (row >= kVariables[variable].firstRow + kVariables[variable].rowCount) ++variable;
    return variable;
}

// The eight variables that enter the GIR.
inline constexpr std::array<int, 8> VariableDiscriminante{
    kTransferts, kDeplacementsInterieurs, kToilette,    kElimination,
    kHabillage,  kAlimentation,           kOrientation, kCoherence};

// Rows pre-coded for a person in an institution, in the order they are set.
inline constexpr std::array<int, 7> kInstitutionRows{9, 12, 13, 16, 17, 18, 19};

namespace detail {
constexpr bool rowsFollowEachOther()
{
    int next = 0;
    for (const VariableRows& v : kVariables) {
        if (v.firstRow != next || v.rowCount < 1) return false;
        next += v.rowCount;
    }
    return next == kRowCount;
}
}  // namespace detail
static_assert(detail::rowsFollowEachOther(), "every row belongs to exactly one variable");

}  // namespace grid
