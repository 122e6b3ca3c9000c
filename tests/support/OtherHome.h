#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "support/TestHome.h"

// Another account's home, whose program runs on its database; made in `share` (a temporary folder
// by default), beside other homes.
class OtherHome {
public:
    explicit OtherHome(const QString& share = QDir::tempPath()) : dir_(share + "/home-XXXXXX")
    {
        const QDir home(dir_.path());
        home.mkpath("config");
        home.mkpath("Documents");
        QFile preferences(home.filePath("config/tavelorpro.pref"));
        if (preferences.open(QIODevice::WriteOnly)) preferences.write("recherchemaj;non\n");
    }
    // Its program has run there before: its database made, and the note of it.
    void leaveEarlierStart() const { ::leaveEarlierStart(preferences(), database(), "recherchemaj;non\n"); }
    QString path() const { return dir_.path(); }
    QString preferences() const { return dir_.filePath("config"); }
    QString database() const { return dir_.filePath("Documents/TavelorProDB.rsd"); }

private:
    QTemporaryDir dir_;
};
