#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include "files/SameFile.h"
#include "support/BuiltFile.h"
#include "support/ProcessState.h"
#include "support/TestHome.h"

// The real program in a process of its own, on a home of the test's (its Documents folder in it),
// with `extra` added to its environment. For the test programs that define TAVELORPRO_BINARY.
class RunningProgram {
public:
    explicit RunningProgram(const TestHome& home, const QProcessEnvironment& extra = {})
        : RunningProgram(home.path(), home.preferences(), extra)
    {
    }
    RunningProgram(const QString& home, const QString& preferences, const QProcessEnvironment& extra = {})
    {
        const QDir base(home);
        base.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(base.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment;
        environment.insert("HOME", home);
        environment.insert("XDG_CONFIG_HOME", preferences);
        environment.insert("XDG_CACHE_HOME", base.filePath(QStringLiteral("cache")));
        environment.insert("XDG_DATA_HOME", base.filePath(QStringLiteral("data")));
        environment.insert("XDG_RUNTIME_DIR", base.filePath(QStringLiteral("runtime")));
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // A program built with the sanitizers reads their settings here (the leaks left aside).
        for (const char* sanitizer : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(sanitizer))
                environment.insert(sanitizer, qEnvironmentVariable(sanitizer));
        }
        environment.insert(extra);
        process_.setProcessEnvironment(environment);
        process_.setProgram(builtFile("TAVELORPRO_BINARY", TAVELORPRO_BINARY));
        process_.start();
    }
    ~RunningProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool running() const { return process_.state() == QProcess::Running; }
    // Waits until its main thread sleeps in poll, waiting for the user, and stays there a while
    // (start-up is over: a window or a message shows); false when it ends first or never does.
    bool waitForTheUser()
    {
        if (!process_.waitForStarted()) return false;
        QElapsedTimer timer;
        timer.start();
        int calm = 0;
        while (calm < 20 && timer.elapsed() < 30000) {
            if (process_.state() != QProcess::Running) return false;
            calm = sleepsInPoll(process_.processId()) ? calm + 1 : 0;
            QThread::msleep(10);
        }
        return calm >= 20;
    }
    // Whether it has the file open now, by whatever name.
    bool hasOpen(const QString& path) const
    {
        struct stat wanted {};
        if (::stat(QFile::encodeName(path).constData(), &wanted) != 0) return false;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process_.processId()));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat open {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 &&
                files::sameFile(open, wanted))
                return true;
        }
        return false;
    }
    // Killed as a crash or the system would, with no chance to tidy anything.
    void kill()
    {
        process_.kill();
        process_.waitForFinished();
    }
    qint64 pid() const { return process_.processId(); }
    // Waits for its end, however it comes; false when it has not ended within `milliseconds`.
    bool waitForEnd(int milliseconds)
    {
        return process_.state() == QProcess::NotRunning || process_.waitForFinished(milliseconds);
    }
    // How it ended: normally, with this status; -1 when a signal ended it.
    int exitStatus() const
    {
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
};
