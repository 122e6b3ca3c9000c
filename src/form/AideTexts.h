#pragma once

#include <QString>
#include <array>

#include "grid/GridTables.h"

// The guide text of each of the 17 variables, index VariableGrille (element k is the text whose
// title carries the number k + 1), as the evaluation window's AideString holds them.
//
// Lines are separated by a carriage return alone (no line feed, no tab); an empty line is two
// carriage returns in a row; no text begins or ends with a carriage return. Trailing blanks are
// part of the wording: they are kept as written. Every call returns the same 17 texts.
std::array<QString, grid::kVariableCount> buildAideString();
