#pragma once

// The 17 variables of the grid by their VariableGrille index, for the model, the coherence rules
// and the tests.
namespace grid {

inline constexpr int kTransferts = 0;
inline constexpr int kDeplacementsInterieurs = 1;
inline constexpr int kToilette = 2;
inline constexpr int kElimination = 3;
inline constexpr int kHabillage = 4;
inline constexpr int kCuisine = 5;
inline constexpr int kAlimentation = 6;
inline constexpr int kSuiviTraitement = 7;
inline constexpr int kMenage = 8;
inline constexpr int kAlerter = 9;
inline constexpr int kDeplacementsExterieurs = 10;
inline constexpr int kTransports = 11;
inline constexpr int kActivitesTempsLibre = 12;
inline constexpr int kAchats = 13;
inline constexpr int kGestion = 14;
inline constexpr int kOrientation = 15;
inline constexpr int kCoherence = 16;

}  // namespace grid
