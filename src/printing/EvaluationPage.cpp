#include "printing/EvaluationPage.h"

#include <QLabel>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>

#include "app/Constants.h"
#include "app/Pictures.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Colours.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "printing/Page.h"
#include "printing/PrintWindow.h"

namespace printing {

namespace {

using colours::kBlack;
using colours::kGrey;
constexpr int kFrameArc = 10;
constexpr int kBoxSize = 10;
constexpr std::array<int, 6> kBoxColumnX{198, 244, 266, 289, 312, 361};
// An A4 portrait page's width, in points.
constexpr int kA4Width = 595;

void takeSettings(Page& page, const QLabel* label)
{
    const TextSettings s = textSettingsOf(label);
    page.setBold(s.bold);
    page.setTextFont(s.fontName);
    page.setTextSize(s.size);
    page.setForeColor(s.colour);
}

// A label's text drawn at its template label's place, with that label's settings.
void drawAt(Page& page, const PrintWindow& tpl, const QLabel* at, const QString& text, int shift)
{
    takeSettings(page, at);
    const QRect r = tpl.designGeometry(at);
    page.drawString(text, r.left() + shift, r.top());
}

}  // namespace

int pageCentre(int pageWidth) { return static_cast<int>(pageWidth / 2.0); }

int shiftFor(int pageWidth, int leftmostCaption, int identityWidth)
{
    const double frameLeft = pageCentre(pageWidth) - identityWidth / 2.0;
    return leftmostCaption - frameLeft < 7 ? 14 : 0;
}

QRect boxSquare(int row, int column, int shift)
{
    return QRect(kBoxColumnX[static_cast<size_t>(column)] + shift, 171 + 20 * row, kBoxSize, kBoxSize);
}

QString identitySuffix(const QString& dateNaissance, const QString& age)
{
    QString suffix;
    if (!dateNaissance.isEmpty()) suffix = QString::fromUtf8("      né(e) le ") + dateNaissance;
    if (!age.isEmpty()) suffix += QStringLiteral("    (") + age + QStringLiteral(" ans)");
    return suffix;
}

QString footerText(const QDateTime& moment, const QString& version)
{
    return QString::fromUtf8("Cette grille a été imprimée le ") + platform::frenchDate(moment.date()) +
           QString::fromUtf8(" à ") + moment.time().toString(QStringLiteral("HH:mm")) +
           QString::fromUtf8(" grâce au logiciel Tavelor Pro v ") + version + QStringLiteral(" - ") +
           constants::webHost;
}

QString smallPageWarning(int pageWidth, int pageHeight, int templateWidth, int templateHeight)
{
    if (pageWidth >= templateWidth && pageHeight >= templateHeight) return QString();
    return QString::fromUtf8(
               "Les dimensions de la zone d'impression sont inféreures à la taille de la fenêtre.") +
           QStringLiteral("\r\r") +
           QString::fromUtf8("La page sera réduite pour tenir dans la zone d'impression.");
}

PageFit fitPage(int pageWidth, int pageHeight, int templateWidth, int templateHeight)
{
    const PageFit whole{1, QPointF(), QSize(pageWidth, pageHeight)};
    if (pageWidth >= templateWidth && pageHeight >= templateHeight) return whole;
    // As wide as on A4 portrait, so the content keeps its place in the frames.
    const int layoutWidth = std::max(kA4Width, templateWidth);
    const double scale = std::min(static_cast<double>(pageWidth) / layoutWidth,
                                  static_cast<double>(pageHeight) / templateHeight);
    if (scale <= 0) return whole;
    // The foot of the page still stands on the area's bottom edge.
    const int layoutHeight = std::max(templateHeight, static_cast<int>(pageHeight / scale + 1e-6));
    return {scale, QPointF((pageWidth - layoutWidth * scale) / 2, 0), QSize(layoutWidth, layoutHeight)};
}

namespace {
QString destination(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty()
               ? QString::fromUtf8("l'imprimante « ") + printer.printerName() + QString::fromUtf8(" »")
               : QString::fromUtf8("le fichier « ") + printer.outputFileName() + QString::fromUtf8(" »");
}

// What no file name should hold: what Linux or Windows file names cannot hold, and the
// invisible characters (controls, direction marks, zero widths). A tab or a line break parts
// two words as a space does.
QString fileNamePart(const QString& text)
{
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c)) {
            kept += u' ';
            continue;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format) continue;
        if (c < 0x80 && QStringLiteral("\\/:*?\"<>|").contains(QChar(c))) continue;
        kept += QString::fromUcs4(&c, 1);
    }
    return kept.simplified();
}

// Drawn as nothing where it stands alone: a blank, a combining mark with no letter before it, or
// one of the fillers that take a place without a mark.
bool showsNothing(char32_t c)
{
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            break;
    }
    return QChar::isSpace(c) || c == 0x115F || c == 0x1160 || c == 0x2800 || c == 0x3164 || c == 0xFFA0;
}

bool showsSomething(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [](uint c) { return !showsNothing(c); });
}

// At most `maxBytes` bytes in UTF-8, cut between two characters as the user sees them.
QString cutToBytes(const QString& text, qsizetype maxBytes)
{
    if (text.toUtf8().size() <= maxBytes) return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        if (QStringView(text).left(next).toUtf8().size() > maxBytes) break;
        end = next;
    }
    return text.left(end);
}

}  // namespace

QString pdfFileName(const QString& nom, const QString& prenom, const QString& dateEvaluation)
{
    QStringList parts;
    for (const QString& part : {nom, prenom, QString(dateEvaluation).replace(u'/', u'-')}) {
        const QString kept = fileNamePart(part);
        if (showsSomething(kept)) parts << kept;
    }
    QString name = parts.join(u' ');
    // A leading dot would hide the file, even behind blanks; what shows nothing cannot start it
    // either, a mark left alone by the dots it stood on included.
    qsizetype start = 0;
    while (start < name.size()) {
        const bool pair =
            name[start].isHighSurrogate() && start + 1 < name.size() && name[start + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(name[start], name[start + 1]) : name[start].unicode();
        if (c != u'.' && !showsNothing(c)) break;
        start += pair ? 2 : 1;
    }
    const QString extension = QStringLiteral(".pdf");
    // File systems take names of at most 255 bytes.
    name = cutToBytes(name.mid(start), 255 - extension.toUtf8().size()).trimmed();
    return (name.isEmpty() ? QStringLiteral("Evaluation") : name) + extension;
}

QString cannotPrintMessage(const QPrinter& printer)
{
    return QString::fromUtf8("L'impression n'a pas pu commencer sur ") + destination(printer) +
           QString::fromUtf8(" : rien n'a été imprimé.");
}

QString cannotFinishMessage(const QPrinter& printer)
{
    return QString::fromUtf8("L'impression sur ") + destination(printer) +
           QString::fromUtf8(" n'a pas pu être achevée.");
}

TextSettings textSettingsOf(const QLabel* label)
{
    const QFont font = label->font();
    TextSettings s;
    s.bold = font.bold();
    s.fontName = font.family();
    s.size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    s.colour = label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    return s;
}

void drawEvaluationPage(const Window1& form, const PrintWindow& tpl, Page& page, const QDateTime& moment)
{
    // A page smaller than the template gets all of it, scaled down.
    const PageFit fit = fitPage(page.Width(), page.Height(), tpl.settings().width, tpl.settings().height);
    if (fit.scale != 1) page.setScale(fit.scale, fit.offset);
    const int width = fit.layout.width();
    const int height = fit.layout.height();
    const int centre = pageCentre(width);

    // The two frames, centred on the page, at the evaluation window's heights.
    page.setForeColor(kGrey);
    const QRect identity = tpl.designGeometry(tpl.GroupBox1());
    const QRect grid = tpl.designGeometry(tpl.GroupBox2());
    page.drawRoundRect(static_cast<int>(centre - identity.width() / 2.0),
                       form.designGeometry(form.GroupBox1()).top() + 8, identity.width(),
                       identity.height() - 8, kFrameArc, kFrameArc);
    page.drawRoundRect(static_cast<int>(centre - grid.width() / 2.0),
                       form.designGeometry(form.GroupBox2()).top(), grid.width(), grid.height(), kFrameArc,
                       kFrameArc);

    const int shift = shiftFor(width, tpl.designGeometry(tpl.stext(2)).left(), identity.width());

    for (int k = 0; k < 17; ++k) {
        const QRect r = tpl.designGeometry(tpl.Rectangle1(k));
        page.drawRect(r.left() + shift, r.top() - 15, r.width(), r.height());
    }

    for (int i = 0; i < 46; ++i) drawAt(page, tpl, tpl.stext(i), tpl.stext(i)->text(), shift);

    // The foot of the page stands on its bottom edge.
    const int footerLeft = tpl.designGeometry(tpl.DateEditionST()).left();
    takeSettings(page, tpl.DateEditionST());
    page.drawString(footerText(moment, platform::shortVersion()), footerLeft + shift,
                    static_cast<int>(height - 2 * page.textSize() - shift));
    takeSettings(page, tpl.PubSorpaloST());
    page.drawString(tpl.PubSorpaloST()->text(), tpl.designGeometry(tpl.PubSorpaloST()).left() + shift,
                    static_cast<int>(height - page.textSize() / 2 - shift));
    const QPixmap logo = ImageLogo25();
    if (!logo.isNull())
        page.drawPicture(logo, tpl.designGeometry(tpl.logo()).left() + shift, height - 35 - shift);

    for (int r = 0; r < 24; ++r) drawAt(page, tpl, tpl.nivo1ST(r), form.nivo1ST(r)->text(), shift);
    for (int k = 0; k < 17; ++k) drawAt(page, tpl, tpl.nivo2ST(k), form.nivo2ST(k)->text(), shift);

    page.setForeColor(kBlack);
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 6; ++c) {
            const QRect square = boxSquare(r, c, shift);
            if (form.box(static_cast<ColonneCase>(c), r)->value())
                page.fillRect(square.x(), square.y(), square.width(), square.height());
            else
                page.drawRect(square.x(), square.y(), square.width(), square.height());
        }
    }

    // The identity keeps the font of the last level drawn, in black.
    const int x = 70 + shift;
    const auto top = [&tpl](int i) { return tpl.designGeometry(tpl.stext(i)).top(); };
    page.drawString(form.NomEF()->text() + QLatin1Char(' ') + form.PrenomEF()->text() +
                        identitySuffix(form.DateNaissanceEF()->text(), form.AgeEF()->text()),
                    x, top(0));
    page.drawString(form.AdresseEF()->text(), x, top(1));
    page.drawString(form.DossierEF()->text(), x, top(2));
    page.drawString(form.DateEvalEF()->text(), 266 + shift, top(3));
    page.drawString(form.EvaluateurEF()->text(), 420 + shift, top(39));

    drawAt(page, tpl, tpl.GIRST(), form.GIRST()->text(), shift);
}

}  // namespace printing
