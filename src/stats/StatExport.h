#pragma once

#include <QString>
#include <QStringList>

// The dashboard's figures as tab-separated text for a spreadsheet, built from what the
// window shows; no window is needed to build it.
namespace stats {

enum class ExportLayout { Liste, Tableau };

struct ExportContent {
    ExportLayout layout = ExportLayout::Liste;
    QString figuresDate;  // DD/MM/YYYY: the date the figures were computed for
    QStringList labels;   // the 79 labels of the list
    QStringList values;   // the 79 value cells as shown ("" for a hidden zero)
    QString gmp;          // the text of GMPST
    QString today;        // DD/MM/YYYY: the day the text is built, for the "Tableau" title
    QString lineEnd = QStringLiteral("\n");
};

// The text of the chosen layout, without a final line end.
QString exportText(const ExportContent& content);

}  // namespace stats
