#pragma once

#include <QString>
#include <QStringList>

namespace files {

// A file the program keeps (its database, its preferences): nothing it writes may land on it, by
// whatever name it is reached.
struct KeptFile {
    QString path;
    // A SQLite database: the journal, write-ahead log and shared memory that SQLite keeps beside
    // it are kept too.
    bool database = false;

    // Every path the file is made of: itself, and for a database its side files. SQLite names
    // them after the file the database's path leads to, links followed, and so are they here.
    QStringList paths() const;
};

}  // namespace files
