/*
 * Turns the dashboard's figures into tab-separated text in one of two layouts. listeText writes a
 * label and a value on each row. tableauText arranges the same value cells into a grid of age
 * bands by GIR. Lines are joined by lineEnd, with none after the last line.
 */
#include "stats/StatExport.h"

#include "stats/StatFigures.h"

namespace stats {

namespace {

const QChar tab = QLatin1Char('\t');

QString listeText(const ExportContent& c)
{
    QString text = QStringLiteral("Date : ") + c.figuresDate;
    for (int row = 0; row < RowCount; ++row)
        text += c.lineEnd + c.labels.value(row) + tab + c.values.value(row);
    text += c.lineEnd + c.gmp;
    return text;
}

QString tableauText(const ExportContent& c)
{
    // values(1, 7) yields seven tab-led cells, the total and the six GIR counts, under the seven
    // columns of the heading.
    const auto values = [&](int from, int to) {
        QString cells;
        for (int row = from; row <= to; ++row) cells += tab + c.values.value(row);
        return cells;
    };
    QString heading = tab + QStringLiteral("Nombre total");
    for (int gir = 1; gir <= 6; ++gir) heading += tab + QStringLiteral("GIR %1").arg(gir);

    QStringList lines;
    lines << tab +
                 QStringLiteral("Répartition des patients par tranche d'âges et par GIR (Tableau édité le ") +
                 c.today + QStringLiteral(" )");
    lines << QStringLiteral("Nombre de patients") + tab + c.values.value(0);
    lines << QStringLiteral("Nombre de patients sans âge") + tab + c.values.value(8);
    lines << heading;
    lines << QStringLiteral("Nombre total de grilles GIR") + values(1, 7);
    lines << QString();
    lines << QStringLiteral("En date du ") + c.figuresDate + QStringLiteral(" vous aviez :");
    lines << heading;
    lines << QStringLiteral("Age patient <50 ans") + values(9, 15);
    for (int k = 0; k < 8; ++k) {
        // For k = 0, bandTotalRow(1) = 16, so cells 16 to 22 fill the 50 to 54 line.
        const int total = bandTotalRow(k + 1);
        lines << QStringLiteral("Patients entre %1 et %2 ans").arg(50 + 5 * k).arg(54 + 5 * k) +
                     values(total, total + 6);
    }
    lines << QStringLiteral("Age patient >=90 ans") + values(72, 78);
    lines << QString();
    lines << c.gmp;
    return lines.join(c.lineEnd);
}

}  // namespace

QString exportText(const ExportContent& content)
{
    return content.layout == ExportLayout::Liste ? listeText(content) : tableauText(content);
}

}  // namespace stats
