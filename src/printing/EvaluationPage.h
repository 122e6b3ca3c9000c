#pragma once

#include <QDateTime>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

class PrintWindow;
class QLabel;
class QPrinter;
class Window1;

namespace printing {

class Page;
struct TextSettings;

// The values the printed page is laid out with; whole points throughout.

// Half the page's width, its fraction dropped.
int pageCentre(int pageWidth);
// 14 when the centred identity frame would leave less than 7 points before the template's
// leftmost caption, else 0; added to every x drawn after the two frames.
int shiftFor(int pageWidth, int leftmostCaption, int identityWidth);
// The square of a box: row 0 to 23, column 0 to 5 in the order of the box columns.
QRect boxSquare(int row, int column, int shift);
// What follows the name and first name on the first identity line.
QString identitySuffix(const QString& dateNaissance, const QString& age);
// The footer, with the moment of printing.
QString footerText(const QDateTime& moment, const QString& version);
// The warning for a page smaller than the template in either direction; empty when it fits.
QString smallPageWarning(int pageWidth, int pageHeight, int templateWidth, int templateHeight);

// How the evaluation is laid out on a printable area: on the area itself when it holds the
// template; else on a page as wide as an A4 portrait one and as high as the area allows, scaled
// down as a whole to the area's width or height and centred across it.
struct PageFit {
    double scale = 1;
    QPointF offset;  // where the scaled layout's top left corner lies
    QSize layout;    // the page the layout is computed for
};
PageFit fitPage(int pageWidth, int pageHeight, int templateWidth, int templateHeight);
// The file proposed when the user prints to a PDF: the patient's name, first name and the
// evaluation date (dashes for slashes), without what file names cannot hold nor invisible
// characters, never hidden (no leading dot) and at most 255 bytes; "Evaluation.pdf" when nothing
// is left.
QString pdfFileName(const QString& nom, const QString& prenom, const QString& dateEvaluation);
// What the user is told when the printer cannot start the page.
QString cannotPrintMessage(const QPrinter& printer);
// A print that started but could not be completed (a full disk, a printer gone).
QString cannotFinishMessage(const QPrinter& printer);

// A template label's bold flag, font, size and text colour.
TextSettings textSettingsOf(const QLabel* label);

// Draws the evaluation shown in `form` on `page`, laid out from `tpl`; `moment` is when the
// print was asked for.
void drawEvaluationPage(const Window1& form, const PrintWindow& tpl, Page& page, const QDateTime& moment);

}  // namespace printing
