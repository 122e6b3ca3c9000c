#pragma once

#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include "app/DatabaseSchema.h"

// Puts at `target` a database left by a program that kept it in a write-ahead log and wrote its last
// patient (DUPONT) into the log only: made at `scratch`, copied with its log (and its index, when
// `withIndex`) while its connection still holds them, as closing it would empty the log into the file.
inline bool putDatabaseLeftInLog(const QString& scratch, const QString& target, bool withIndex = false)
{
    sqlite3* other = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(scratch).constData(), &other) == SQLITE_OK;
    for (const QString& sql :
         {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA wal_autocheckpoint = 0"),
          databaseschema::createPatients, databaseschema::createGrilles,
          QStringLiteral("insert into Patients (Nom) values ('DUPONT')")})
        ok = ok && sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    QStringList sides{QString(), QStringLiteral("-wal")};
    if (withIndex) sides << QStringLiteral("-shm");
    for (const QString& side : sides) ok = ok && QFile::copy(scratch + side, target + side);
    sqlite3_close(other);
    return ok;
}
