#include "platform/FileDialogFit.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace platform {

namespace {

// Names longer than this may be cut rather than make the dialog grow past a usual screen.
constexpr int kNameCharacters = 40;

// Follows one shown dialog: what its list shows, and the list's width.
class DialogFitter : public QObject {
public:
    static constexpr const char* kName = "tavelorColumnFitter";

    DialogFitter(QFileDialog* dialog, QTreeView* list) : QObject(dialog), dialog_(dialog), list_(list)
    {
        setObjectName(QLatin1String(kName));
        later_.setSingleShot(true);
        later_.setInterval(0);
        connect(&later_, &QTimer::timeout, this, [this] { fit(); });
        // The folder's files and their details arrive from a thread, in batches.
        QAbstractItemModel* model = list->model();
        const auto schedule = [this] { later_.start(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, schedule);
        connect(model, &QAbstractItemModel::modelReset, this, schedule);
        connect(dialog, &QFileDialog::directoryEntered, this, schedule);
        list->viewport()->installEventFilter(this);
        if (QWindow* window = dialog->windowHandle()) window->installEventFilter(this);
    }

    // Sizes the columns to their contents, the names taking what is left of the list's width.
    // The dialog grows, within its screen, when what it shows needs more than it ever did, so
    // it never undoes a size that the user chose for the same contents.
    void fit()
    {
        QHeaderView* header = list_->header();
        QList<int> needs(header->count(), 0);
        int total = 0;
        for (int c = 0; c < header->count(); ++c) {
            // A column that the dialog restored as hidden stays hidden.
            if (header->isSectionHidden(c)) continue;
            int need = qMax(header->sectionSizeHint(c),
                            static_cast<QAbstractItemView*>(list_)->sizeHintForColumn(c));
            if (c == 0) {
                const int cap = list_->fontMetrics().averageCharWidth() * kNameCharacters;
                need = qMax(header->sectionSizeHint(c), qMin(need, cap));
            }
            needs[c] = need;
            total += need;
        }
        if (total == 0) return;

        int width = list_->viewport()->width();
        // Before the window manager has shown the window, it may undo a new size: grow later.
        const QWindow* window = dialog_->windowHandle();
        growLater_ = total > grownFor_ && !(window && window->isExposed());
        if (total > grownFor_ && !growLater_) {
            grownFor_ = total;
            // Room for the vertical scroll bar that a longer folder brings.
            QScrollBar* bar = list_->verticalScrollBar();
            const int missing = total + (bar->isVisible() ? 0 : bar->sizeHint().width()) - width;
            if (missing > 0) width += grow(missing);
        }
        // The names take the rest of the width, or give room up first on a narrow screen.
        if (!header->isSectionHidden(0))
            needs[0] = qMax(header->sectionSizeHint(0), needs[0] + width - total);
        for (int c = 0; c < header->count(); ++c) {
            if (!header->isSectionHidden(c)) header->resizeSection(c, needs[c]);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The list's width changed (the dialog resized, the scroll bar came): the names follow.
        if (event->type() == QEvent::Resize && watched == list_->viewport()) fit();
        if (event->type() == QEvent::Expose && growLater_) later_.start();
        return false;
    }

private:
    // Widens the dialog by up to `missing`, within its screen; returns what it gained.
    int grow(int missing)
    {
        const QRect screen = dialog_->screen() ? dialog_->screen()->availableGeometry() : QRect();
        int target = dialog_->width() + missing;
        if (screen.isValid()) target = qMin(target, screen.width());
        const int gained = qMax(0, target - dialog_->width());
        if (gained == 0) return 0;
        // The places on the left keep their width; the list takes what the dialog gains.
        auto* splitter = dialog_->findChild<QSplitter*>(QStringLiteral("splitter"));
        const QList<int> parts = splitter ? splitter->sizes() : QList<int>();
        dialog_->resize(target, dialog_->height());
        if (parts.size() == 2) splitter->setSizes({parts[0], parts[1] + gained});
        if (screen.isValid() && dialog_->frameGeometry().right() > screen.right())
            dialog_->move(qMax(screen.left(), screen.right() + 1 - dialog_->frameGeometry().width()),
                          dialog_->y());
        return gained;
    }

    QFileDialog* dialog_;
    QTreeView* list_;
    QTimer later_;
    int grownFor_ = 0;
    bool growLater_ = false;
};

class FileDialogWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        // Qt's own dialog names its detailed list; a native dialog has none.
        auto* list = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (!list || !list->model()) return false;
        // The fitter has no meta-object of its own: found by its name.
        auto* fitter = static_cast<DialogFitter*>(
            dialog->findChild<QObject*>(QLatin1String(DialogFitter::kName), Qt::FindDirectChildrenOnly));
        if (!fitter) fitter = new DialogFitter(dialog, list);
        fitter->fit();
        return false;
    }
};

}  // namespace

void fitFileDialogs()
{
    static FileDialogWatcher* watcher = nullptr;
    if (watcher || !qApp) return;
    watcher = new FileDialogWatcher(qApp);
    qApp->installEventFilter(watcher);
}

}  // namespace platform
