#pragma once

#include <QString>
#include <array>
#include <functional>

#include "grid/GridTables.h"

class GrilleAGGIR;

// A grid's boxes travel between the form, App and the database only as six texts, one per
// column: for rows 0 to 23, "1" when ticked else "0", joined by ";".
namespace storedcolumns {

using SixChaines = std::array<QString, grid::kColumnCount>;

// The six texts of the boxes, in column order.
SixChaines encode(const std::function<bool(ColonneCase, int row)>& isTicked);
SixChaines encode(const GrilleAGGIR& grille);

// Whether a stored text ticks the box of that row: only a field that is exactly "1" does;
// a missing field, or anything else, unticks it.
bool isTicked(const QString& chaine, int row);

// Sets every box, row by row and in column order within a row, as the texts say. Each
// change runs the box's rule, as a click would.
void decode(const SixChaines& chaines, const std::function<void(ColonneCase, int row, bool ticked)>& setBox);
void decode(const SixChaines& chaines, GrilleAGGIR& grille);

// The blank grid: 24 zeros.
QString blank();

}  // namespace storedcolumns
