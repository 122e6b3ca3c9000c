#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <algorithm>

// Waits, woken by the file model, until it lists every entry of `folder` and has judged each one
// (its type is known: the icon and type of each are settled then), or until the deadline; true when
// they are. The model judges a file when the details that its thread gathers reach it, which may be
// long after its window shows.
inline bool waitUntilFolderJudged(QFileSystemModel* files, const QString& folder, int milliseconds = 15000)
{
    if (!files) return false;
    const auto judged = [files, &folder] {
        // The folder's own node, made if missing, is judged as a folder: nothing is opened for it.
        const QModelIndex root = files->index(folder);
        if (!root.isValid()) return false;
        QStringList listed;
        for (int row = 0; row < files->rowCount(root); ++row) {
            const QModelIndex entry = files->index(row, 0, root);
            if (files->type(entry).isEmpty()) return false;
            listed << files->fileName(entry);
        }
        const QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        return std::all_of(present.cbegin(), present.cend(),
                           [&listed](const QString& name) { return listed.contains(name); });
    };
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto wake = [&loop] { loop.quit(); };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &loop, wake);
    QObject::connect(files, &QAbstractItemModel::rowsInserted, &loop, wake);
    QObject::connect(files, &QAbstractItemModel::dataChanged, &loop, wake);
    QObject::connect(files, &QAbstractItemModel::layoutChanged, &loop, wake);
    deadline.start(milliseconds);
    while (!judged()) {
        if (!deadline.isActive()) return false;
        loop.exec();
    }
    return true;
}

// The same for a file dialog's list.
inline bool waitUntilFolderJudged(QFileDialog* dialog, const QString& folder, int milliseconds = 15000)
{
    return waitUntilFolderJudged(dialog->findChild<QFileSystemModel*>(), folder, milliseconds);
}
