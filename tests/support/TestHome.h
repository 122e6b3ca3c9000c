#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary home with a Preferences and a Documents folder; the program's folders
// point at it while it lives.
class TestHome {
public:
    TestHome(bool withDocuments = true);
    ~TestHome();

    QString path() const { return dir_.path(); }
    QString preferences() const;
    QString documents() const;
    QString preferencesFile() const;
    QString databaseFile() const;
    void writePreferences(const QByteArray& content) const;

private:
    QTemporaryDir dir_;
};
