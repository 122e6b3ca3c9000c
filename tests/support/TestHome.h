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
    // The preferences, and what the start that wrote them left when there was none yet: an empty
    // database where the program looks first and the note of it. A start that finds preferences
    // and no database asks before making one.
    void leaveEarlierStart(const QByteArray& preferences) const;
    // Nothing there yet: no database where the program looks, and no note of one.
    bool untouched() const;

private:
    QTemporaryDir dir_;
};

// The files an earlier start leaves: `preferences` in `preferencesFolder`, with the note of an
// empty database made at `database`.
void leaveEarlierStart(const QString& preferencesFolder, const QString& database,
                       const QByteArray& preferences);
