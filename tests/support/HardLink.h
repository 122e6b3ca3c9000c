#pragma once

#include <unistd.h>

#include <QFile>
#include <QString>

// A second name for the same file (Qt makes symbolic links only).
inline bool hardLink(const QString& file, const QString& name)
{
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0;
}
