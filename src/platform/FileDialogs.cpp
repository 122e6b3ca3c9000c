#include "platform/FileDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QWidget>

#include "platform/FileDialogFit.h"
#include "platform/NameOnlyIconProvider.h"

namespace platform {

namespace {

NameOnlyIconProvider& nameOnly()
{
    static NameOnlyIconProvider provider;
    return provider;
}

// Every file model under `owner` (its own, or all of them) judges files by their names.
void judgeByName(QObject* owner, Qt::FindChildOptions depth)
{
    for (auto* files : owner->findChildren<QFileSystemModel*>(QString(), depth)) {
        if (files->iconProvider() != &nameOnly()) files->setIconProvider(&nameOnly());
    }
}

class FileDialogWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ChildAdded) {
            // Qt's file dialog makes its file model, then its widgets, and only then goes to its
            // first folder and selects the proposed file, judging that file at once and the folder's
            // others as they arrive: the first widget it adds finds the model made and nothing
            // judged yet. A dialog that Qt makes for itself, as the print dialog's "…" does, is
            // reached only so.
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                judgeByName(dialog, Qt::FindDirectChildrenOnly);
        } else if (type == QEvent::Show) {
            // Other windows of Qt's keep file models too (the print dialog's file field completes
            // names from one, rooted at the home folder): what their threads gather is judged once
            // the window shows and runs its events, not before.
            auto* window = qobject_cast<QWidget*>(watched);
            if (!window || !window->isWindow()) return false;
            judgeByName(window, Qt::FindChildrenRecursively);
            if (auto* dialog = qobject_cast<QFileDialog*>(window)) fitFileDialog(dialog);
        }
        return false;
    }
};

}  // namespace

void setUpFileDialogs()
{
    static FileDialogWatcher* watcher = nullptr;
    if (watcher || !qApp) return;
    // A desktop theme's own dialog (GTK's, which Qt runs inside the program on GNOME, Cinnamon or
    // Xfce) reads files to tell their types, out of the program's reach; Qt's own is in reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    watcher = new FileDialogWatcher(qApp);
    qApp->installEventFilter(watcher);
}

}  // namespace platform
