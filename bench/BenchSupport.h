#pragma once

// What the benchmarks on a large patient file share: a home of their own, a started App with
// a filled database, a read-only bare connection to the same file, and the median of runs.

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/Constants.h"
#include "files/Database.h"
#include "platform/Folders.h"

namespace bench {

inline QString storedDate(QRandomGenerator& rng, int fromYear, int years)
{
    const QDate date(fromYear + int(rng.bounded(years)), 1 + int(rng.bounded(12)), 1 + int(rng.bounded(28)));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// The median time of a run, in milliseconds; the run is told its number.
inline double medianMs(int runs, const std::function<void(int)>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The file's size and the runs, from the command line: [patients] [evaluations] [runs].
struct Sizes {
    int patients = 100000;
    int evaluations = 300000;
    int runs = 5;
};

inline Sizes sizesFrom(int argc, char** argv)
{
    Sizes s;
    if (argc > 1) s.patients = std::atoi(argv[1]);
    if (argc > 2) s.evaluations = std::atoi(argv[2]);
    if (argc > 3) s.runs = std::atoi(argv[3]);
    return s;
}

// How a bare query reads its columns: as the window it is measured against does.
enum class ReadAs { Text, Integer };

// Runs a statement on its own connection, with its parameters bound (integers as integers,
// anything else as text), reading every column of every row; returns the rows read.
inline int bareQuery(sqlite3* db, const QString& sql, const QVariantList& params, ReadAs readAs)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) return -1;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params[i];
        if (p.typeId() == QMetaType::LongLong || p.typeId() == QMetaType::Int)
            sqlite3_bind_int64(statement, i + 1, p.toLongLong());
        else
            sqlite3_bind_text(statement, i + 1, p.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (readAs == ReadAs::Text)
                sqlite3_column_text(statement, c);
            else
                sqlite3_column_int64(statement, c);
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// A started program on a database filled by `fill`, in a temporary home that asks nothing.
class FilledFile {
public:
    using Fill = std::function<bool(files::Database&, int patients, int evaluations)>;

    bool start(int patients, int evaluations, const Fill& fill)
    {
        if (!prepareHome()) return false;
        app_ = std::make_unique<App>();
        if (!app_->Event_Open()) return false;
        QElapsedTimer timer;
        timer.start();
        if (!fill(*app_->BaseAG, patients, evaluations)) {
            std::fprintf(stderr, "filling failed: %s\n", qPrintable(app_->BaseAG->errorMessage()));
            return false;
        }
        std::printf("database: %d patients, %d evaluations, made in %.1f s\n", patients, evaluations,
                    double(timer.elapsed()) / 1000);
        return openBare();
    }

    // Fills a file made with the two bare tables before the program's first start, in one
    // transaction on a connection of its own (the way to make a million patients quickly),
    // then starts the program on it, which adds what the file lacks.
    using RawFill = std::function<bool(sqlite3*, int patients, int evaluations)>;
    bool startMadeBefore(int patients, int evaluations, const QStringList& schema, const RawFill& fill)
    {
        if (!prepareHome()) return false;
        const QString path =
            QDir(home_.filePath(QStringLiteral("Documents"))).filePath(constants::databaseFileName);
        QElapsedTimer timer;
        timer.start();
        sqlite3* raw = nullptr;
        bool ok = sqlite3_open(qPrintable(path), &raw) == SQLITE_OK &&
                  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const QString& statement : schema)
            ok = ok &&
                 sqlite3_exec(raw, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        ok = ok && fill(raw, patients, evaluations) &&
             sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) std::fprintf(stderr, "filling failed: %s\n", raw ? sqlite3_errmsg(raw) : "no connection");
        sqlite3_close(raw);
        if (!ok) return false;
        std::printf("database: %d patients, %d evaluations, made in %.1f s\n", patients, evaluations,
                    double(timer.elapsed()) / 1000);
        timer.restart();
        app_ = std::make_unique<App>();
        if (!app_->Event_Open()) return false;
        startMs_ = double(timer.nsecsElapsed()) / 1e6;
        return openBare();
    }
    // The program's start-up on a file made before, in milliseconds.
    double startMs() const { return startMs_; }

    ~FilledFile()
    {
        if (bare_) sqlite3_close(bare_);
        if (app_) app_->Event_Close();
        platform::Folders::clearOverrides();
    }

    App& app() { return *app_; }
    // Its own connection to the same file, for the bare queries.
    sqlite3* bare() { return bare_; }

private:
    bool prepareHome()
    {
        QDir(home_.path()).mkpath(QStringLiteral("config"));
        QDir(home_.path()).mkpath(QStringLiteral("Documents"));
        platform::Folders::overridePreferences(home_.filePath(QStringLiteral("config")));
        platform::Folders::overrideDocuments(home_.filePath(QStringLiteral("Documents")));
        QFile pref(home_.filePath(QStringLiteral("config/tavelorpro.pref")));
        if (!pref.open(QIODevice::WriteOnly) || pref.write("recherchemaj;non\n") < 0) return false;
        pref.close();
        return true;
    }

    bool openBare()
    {
        return sqlite3_open_v2(qPrintable(app_->databaseFilePath()), &bare_, SQLITE_OPEN_READONLY, nullptr) ==
               SQLITE_OK;
    }

    QTemporaryDir home_;
    std::unique_ptr<App> app_;
    sqlite3* bare_ = nullptr;
    double startMs_ = 0;
};

}  // namespace bench
