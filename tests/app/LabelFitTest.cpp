#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <functional>

#include "platform/Control.h"
#include "platform/TabPanel.h"
#include "support/AppFixture.h"
#include "support/ProgramWindows.h"

// Every caption of every window, drawn with the program's font, fits its label and runs into
// no other caption: the layouts are fixed, so a text that does not fit is cut or overlaps.
namespace {

using LabelFit = AppFixture;

QString describe(const QLabel* label)
{
    const int index = platform::control::index(label);
    QString name = platform::control::name(label);
    if (index >= 0) name += QStringLiteral("(%1)").arg(index);
    return name + QStringLiteral(" \"") + label->text() + QStringLiteral("\"");
}

bool isSingleLine(const QLabel* label) { return !label->wordWrap() && !label->text().contains(u'\n'); }

QRect textArea(const QLabel* label)
{
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

// Where the text is drawn, in window coordinates, given the label's alignment; it may reach
// past the label when the text is too long for it.
QRect textRect(const QLabel* label, const QWidget* window)
{
    const QFontMetrics metrics(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect drawn = metrics.boundingRect(textArea(label), flags, label->text());
    return drawn.translated(label->mapTo(window, QPoint(0, 0)));
}

QList<const QLabel*> captionsShown(const QWidget* window)
{
    QList<const QLabel*> labels;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(window)) continue;
        // Qt's own labels (a group box has none, but a tab bar's scroll buttons may) are not ours.
        if (platform::control::name(label).isEmpty()) continue;
        labels << label;
    }
    return labels;
}

void checkCaptions(const QWidget* window, const QString& where)
{
    const QList<const QLabel*> labels = captionsShown(window);
    for (const QLabel* label : labels) {
        const QFontMetrics metrics(label->font());
        const QRect area = textArea(label);
        if (isSingleLine(label)) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), area.width())
                << where.toStdString() << ": " << describe(label).toStdString() << " is cut";
        } else {
            // A wrapping caption keeps every word within its width and every line within its height.
            const QRect drawn =
                metrics.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, label->text());
            EXPECT_LE(drawn.width(), area.width())
                << where.toStdString() << ": a word of " << describe(label).toStdString() << " is cut";
            EXPECT_LE(drawn.height(), area.height()) << where.toStdString() << ": the last lines of "
                                                     << describe(label).toStdString() << " are cut";
        }
    }
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            const QRect a = textRect(labels[i], window);
            const QRect b = textRect(labels[j], window);
            EXPECT_FALSE(a.intersects(b)) << where.toStdString() << ": " << describe(labels[i]).toStdString()
                                          << " runs into " << describe(labels[j]).toStdString();
        }
    }
}

// A list's column headings show whole: the text and the heading's margins fit the column.
void checkHeadings(const QWidget* window, const QString& where)
{
    for (const QHeaderView* header : window->findChildren<QHeaderView*>()) {
        if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(window) || !header->model())
            continue;
        const QFontMetrics metrics(header->font());
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column) || header->sectionSize(column) == 0) continue;
            const QString text = header->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_LE(metrics.horizontalAdvance(text) + margins, header->sectionSize(column))
                << where.toStdString() << ": the heading \"" << text.toStdString() << "\" is cut";
        }
    }
}

// Kept in the build folder, to be looked at.
void keepPicture(QWidget* window, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/label-fit");
    QDir().mkpath(folder);
    window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

}  // namespace

TEST_F(LabelFit, EveryCaptionOfEveryWindowFitsAndOverlapsNoOther)
{
    ASSERT_TRUE(startApp());
    for (const ProgramWindow& entry : programWindows()) {
        platform::Window* window = entry.open();
        ASSERT_NE(window, nullptr) << entry.name;
        const QString name = QString::fromUtf8(entry.name);
        const QList<platform::TabPanel*> panels = window->findChildren<platform::TabPanel*>();
        if (panels.isEmpty()) {
            checkCaptions(window, name);
            checkHeadings(window, name);
            keepPicture(window, name);
        }
        // Each page of a tab panel shows its own captions.
        for (platform::TabPanel* panel : panels) {
            for (int page = 0; page < panel->count(); ++page) {
                panel->setValue(page);
                const QString where = QStringLiteral("%1, page %2").arg(name).arg(page);
                checkCaptions(window, where);
                checkHeadings(window, where);
                keepPicture(window, where);
            }
        }
    }
}
