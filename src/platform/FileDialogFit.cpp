#include "platform/FileDialogFit.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <memory>

namespace platform {

namespace {

// Names longer than this may be cut rather than widen the dialog past a usual screen.
constexpr int kNameCharacters = 40;
// Like Qt's own fit to contents, a very long folder is measured on its first rows.
constexpr int kMeasuredRows = 1000;

// Marks a dialog whose widening is done or on its way: it widens once, never undoing a size
// the user chose.
constexpr const char* kWidened = "tavelorWidened";

// The details sized to their contents, the names taking the rest of the width. The header
// then refits by itself as rows arrive. Hidden columns (the dialog restores the user's choice
// from Qt's settings file) stay hidden.
void fitColumns(QHeaderView* header)
{
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// The width that a column needs for its heading and for the rows of the folder shown, the
// names up to a cap.
int neededWidth(QTreeView* list, int column)
{
    QAbstractItemModel* model = list->model();
    const QModelIndex folder = list->rootIndex();
    const int rows = qMin(model->rowCount(folder), kMeasuredRows);
    int width = 0;
    for (int r = 0; r < rows; ++r)
        width = qMax(width, list->sizeHintForIndex(model->index(r, column, folder)).width());
    if (column == 0) width = qMin(width, list->fontMetrics().averageCharWidth() * kNameCharacters);
    return qMax(width, list->header()->sectionSizeHint(column));
}

// Widens the dialog, within its screen, until the list shows every visible column at the width
// it needs, room kept for the scroll bar that a longer folder brings.
void widen(QFileDialog* dialog, QTreeView* list)
{
    const QHeaderView* header = list->header();
    int needed = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (!header->isSectionHidden(c)) needed += neededWidth(list, c);
    }
    const QScrollBar* bar = list->verticalScrollBar();
    const int missing = needed + (bar->isVisible() ? 0 : bar->sizeHint().width()) - list->viewport()->width();
    if (missing <= 0) return;

    QRect frame = dialog->frameGeometry();
    const int margins = frame.width() - dialog->width();
    int width = dialog->width() + missing;
    const QRect screen = dialog->screen() ? dialog->screen()->availableGeometry() : QRect();
    if (screen.isValid()) width = qMin(width, screen.width() - margins);
    if (width <= dialog->width()) return;
    const int centre = frame.center().x();
    dialog->resize(width, dialog->height());
    // It stays centred where it was, inside its screen.
    frame.setWidth(width + margins);
    frame.moveLeft(centre - frame.width() / 2);
    if (screen.isValid()) {
        frame.moveLeft(qMin(frame.left(), screen.right() + 1 - frame.width()));
        frame.moveLeft(qMax(frame.left(), screen.left()));
    }
    dialog->move(frame.left(), frame.top());
}

}  // namespace

void fitFileDialog(QFileDialog* dialog)
{
    // Qt's own dialog names its detailed list.
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !list->model()) return;
    fitColumns(list->header());
    if (dialog->property(kWidened).toBool()) return;
    dialog->setProperty(kWidened, true);
    auto* files = qobject_cast<QFileSystemModel*>(list->model());
    if (!files) {
        widen(dialog, list);
        return;
    }
    // The folder's files and their details come from a thread once the dialog shows: it widens
    // when the folder that the list shows is read, even when the user has gone into another.
    auto loaded = std::make_shared<QMetaObject::Connection>();
    *loaded = QObject::connect(files, &QFileSystemModel::directoryLoaded, dialog,
                               [dialog, list, files, loaded](const QString& folder) {
                                   if (files->index(folder) != list->rootIndex()) return;
                                   QObject::disconnect(*loaded);
                                   widen(dialog, list);
                               });
}

}  // namespace platform
