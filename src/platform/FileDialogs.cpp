#include "platform/FileDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>

#include "platform/FileDialogFit.h"
#include "platform/NameOnlyIconProvider.h"

namespace platform {

namespace {

NameOnlyIconProvider& nameOnly()
{
    static NameOnlyIconProvider provider;
    return provider;
}

void judgeByName(QFileDialog* dialog)
{
    for (auto* files : dialog->findChildren<QFileSystemModel*>(Qt::FindDirectChildrenOnly)) {
        if (files->iconProvider() != &nameOnly()) files->setIconProvider(&nameOnly());
    }
}

class FileDialogWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt's dialog makes its file model, then its widgets, and only then goes to its first folder
        // and selects the proposed file, judging that file at once and the folder's others as they
        // arrive: the first widget it adds finds the model made and nothing judged yet. A dialog
        // that Qt makes for itself, as the print dialog's "…" does, is reached only so.
        const QEvent::Type type = event->type();
        if (type != QEvent::ChildAdded && type != QEvent::Show) return false;
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (!dialog) return false;
        judgeByName(dialog);
        if (type == QEvent::Show) fitFileDialog(dialog);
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
