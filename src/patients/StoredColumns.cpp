/*
 * Converts a grid's boxes to six per-column texts and back. encode asks a callback for each box,
 * row by row, and appends "1" or "0" to that column's text with ";" between rows. isTicked reads
 * one field back, decode feeds every box to a setter through it, and blank caches one all-zero
 * column.
 */
#include "patients/StoredColumns.h"

#include "grid/GrilleAGGIR.h"

namespace storedcolumns {

SixChaines encode(const std::function<bool(ColonneCase, int row)>& ticked)
{
    SixChaines texts;
    for (int row = 0; row < grid::kRowCount; ++row) {
        for (int c = 0; c < grid::kColumnCount; ++c) {
            texts[c] += ticked(grid::kColumns[c], row) ? QLatin1Char('1') : QLatin1Char('0');
            // No ";" follows the last row, so each text has one field per row and one separator
            // fewer.
            if (row < grid::kRowCount - 1) texts[c] += QLatin1Char(';');
        }
    }
    return texts;
}

SixChaines encode(const GrilleAGGIR& grille)
{
    return encode([&](ColonneCase c, int row) { return grille.box(c, row); });
}

bool isTicked(const QString& chaine, int row)
{
    // Fields counted from the start; what lies beyond the last one is the empty text.
    int field = 0;
    qsizetype start = 0;
    while (field < row) {
        const qsizetype sep = chaine.indexOf(QLatin1Char(';'), start);
        // A text with too few fields leaves later rows unticked; for example, isTicked("0;1", 5)
        // returns false at the second search.
        if (sep < 0) return false;
        start = sep + 1;
        ++field;
    }
    const qsizetype end = chaine.indexOf(QLatin1Char(';'), start);
    // With no further ";", the field runs to the end: in "0;1", row 1 starts at 2 and takes "1".
    const QStringView value = QStringView(chaine).mid(start, end < 0 ? -1 : end - start);
    return value == QLatin1String("1");
}

void decode(const SixChaines& chaines, const std::function<void(ColonneCase, int row, bool ticked)>& setBox)
{
    for (int row = 0; row < grid::kRowCount; ++row) {
        for (int c = 0; c < grid::kColumnCount; ++c)
            setBox(grid::kColumns[c], row, isTicked(chaines[c], row));
    }
}

void decode(const SixChaines& chaines, GrilleAGGIR& grille)
{
    decode(chaines, [&](ColonneCase c, int row, bool ticked) { grille.setBox(c, row, ticked); });
}

QString blank()
{
    // Static, so the text is encoded once; any column serves, since with nothing ticked all six
    // are alike.
    static const QString text = encode([](ColonneCase, int) { return false; })[0];
    return text;
}

}  // namespace storedcolumns
