#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "files/FileReplacement.h"
#include "files/RunRecord.h"
#include "files/WriteOutcome.h"

class CheckVersionCL;
class QPrinter;

namespace files {
class Database;
class LockWatch;
}  // namespace files

// The one application object: the state that every window shares.
class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Instance();

    // The page set-up confirmed in "Mise en page ...", which every print and every page set-up
    // starts from, on a printer made anew in `ps` for each.
    QString gardermiseenpage;
    std::unique_ptr<QPrinter> ps;
    std::unique_ptr<files::Database> BaseAG;
    // Whether the user was told what became of BaseAG's file once found no longer its own, and where its
    // content was then said to be kept (empty: not kept): the end of the program tells what was not.
    bool lostDatabaseSaid = false;
    QString lostDatabaseCopySaid;
    // Whether what was said of BaseAG's file still holds: a copy made since (at the close, the one
    // that could not be made before) is yet to be said.
    bool lostDatabaseToldAsItIs() const;
    // Notes that what became of BaseAG's file is said now, in a message about to show (lostDatabaseSaid):
    // in the record too, so that no later start takes it for unsaid, whatever ends this run. What the
    // record's write came to.
    files::WriteOutcome noteLostDatabaseSaid();
    qint64 IDPatientEnCours = 0;
    qint64 IDGrilleEnCours = 0;
    QString aucunpbDB;
    QString correctementDB;
    QString habituellementDB;
    QString nefaitpasDB;
    QString spontanementDB;
    QString totalementDB;
    QString NomDB;
    QString PrenomDB;
    QString EvaluateurDB;
    QString AdresseDB;
    QString DossierDB;
    QString DateNaissanceDB;
    QString AgeDB;
    QString DateEvaluationDB;
    bool stopcontrol = false;
    QString majauto;

    // False when start-up ended the program: no window may then be opened.
    bool Event_Open();
    void Event_Close();
    // The session ends (a logout, a shutdown, an interrupt): the program ends as "Quitter" ends it, what
    // it holds kept first, and says nothing more, as nobody may be there to answer.
    void EndOfSession();

    // The menu commands, bound to their items by name; each returns true (handled).
    bool FichierMiseenpage_Action();
    bool FichierPatients_Action();
    bool FichierFermer_Action();
    bool AProposdeTavelorPro_Action();
    bool EditionPreferences_Action();
    bool FichierStatistiques_Action();

    void DisplayDatabaseError(bool rollback);
    QString FrenchDate(const QString& date) const;
    void AfficheErr(const QString& where, const QString& errorText);
    void Constructor() {}

    // False when it failed (the program then ends).
    bool CreateDatabaseFile();

    // Where the files are, once Event_Open has found them.
    QString preferencesFilePath() const { return preferencesFile_; }
    // The program holds a lock on this file itself (BaseAG holds it, with the connection) while it
    // has it open, so that no second copy opens it too, by whatever name.
    QString databaseFilePath() const { return databaseFile_; }
    // What asks the share whether it still keeps the database's lock, while the database is open.
    const files::LockWatch* lockWatch() const { return lockWatch_.get(); }
    // Where the program notes the database it last opened, beside the preferences file.
    QString lastDatabaseFilePath() const { return lastDatabaseFile_; }
    // Where the program notes, beside it, the copies it kept and the journals it refused
    // (files::RunRecord).
    files::RunRecordFile runRecordFile() const;
    // What a file the program replaces is: one the user chose, who may choose another, the
    // preferences file, or the note of the database last opened.
    // A copy of the database kept by the program once the file it held had no name left: written as
    // a new file only, at the database's own name when none stands there.
    // What runs kept or refused, for the starts after them (runRecordFile()).
    enum class Target { Chosen, Preferences, LastDatabase, KeptCopy, RunRecord };
    // The road by which the program writes the files the user chooses and the preferences,
    // decided at the moment of writing on what is there: never over a file the program keeps (see
    // keptFiles), by whatever name, nor over what is no regular file (a device, a pipe, a folder).
    // The caller tells the user what writeProblem says. Made outside it: the empty preferences
    // file of the first start, only where none stands, and the database with what keeps it locked.
    files::WriteOutcome writeFile(const QString& path, const QByteArray& bytes,
                                  Target target = Target::Chosen) const;
    // What the user is told of a write to `path` that did not happen: why it was refused and that
    // nothing was written there, or `failure` (what failed, in the caller's words) and its cause;
    // empty when it was written.
    QString writeProblem(const QString& path, const files::WriteOutcome& outcome, Target target,
                         const QString& failure) const;
    // A courtesy before a dialog or a long task: what a write to `path` would meet now, with the
    // files the program keeps, opening nothing for writing. It proves nothing about the write
    // itself, which decides again.
    files::WriteOutcome lookAt(const QString& path, Target target = Target::Chosen) const;

    // Makes the menu bar and binds the six commands to its items; the commands act on the
    // current App, whichever it is when they run.
    static void InstallMenuBar();

    // Starts the asynchronous update request; counted so tests can tell.
    void StartUpdateCheck();
    int updateChecksStarted() const { return updateChecksStarted_; }
    // True from the request until its answer has been handled or it has failed.
    bool updateCheckRunning() const;

    // What is said of a folder or a file of the program (`what`, as "Le dossier des préférences") that
    // the system could not reach (`error`, its answer) because the server of the share that holds it did
    // not answer: where it is, and what to do; none where the server is not the cause.
    static std::optional<QString> silentServer(const QString& what, const QString& path, int error);

    // Rewrites the preferences file with majauto.
    files::WriteOutcome WritePreferences();
    files::WriteOutcome WritePreferences(const QString& path) const;

private:
    // A file the program keeps, and what the user is told of a write that would land on it.
    struct Kept {
        files::KeptFile file;
        QString problem;
    };
    // Every file the program keeps: one more is added here, and no write lands on it.
    QList<Kept> keptFiles(Target target) const;
    files::FileReplacement replacementOf(const QString& path, Target target) const;
    QString refusalMessage(const QString& path, const files::WriteOutcome& outcome, Target target) const;

    bool fatal(const QString& message);
    bool readPreferences();
    bool openDatabase();
    bool chooseDatabase();
    bool mayMakeNewDatabase();
    // Names what earlier runs kept or could not keep and never said, before anything is opened.
    void tellWhatEarlierRunsKept();
    // The copies kept that still stand, whether or not they were said.
    QStringList copiesStanding(bool unfinished) const;
    void rememberDatabase();
    bool lockDatabase();
    bool openedTheLockedFile();
    static QString unreadable(const QString& why);
    static QString creationFailed();
    bool refuseDatabase(const QString& problem);
    bool createTables();

    QString preferencesFile_;
    QString databaseFile_;
    QString lastDatabaseFile_;
    QString runRecordFile_;
    // This run, as the entries it writes in the record name it.
    std::shared_ptr<files::RecordRun> run_;
    // The preferences file stood when this start began: the program has run here before.
    bool ranHereBefore_ = false;
    int updateChecksStarted_ = 0;
    // Held until its answer or its failure; released with the App.
    QPointer<CheckVersionCL> updateCheck_;
    // Asks the share every few seconds whether it still keeps the database's lock, while it is open.
    std::unique_ptr<files::LockWatch> lockWatch_;
    bool endingSession_ = false;
};
