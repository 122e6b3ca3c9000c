#include "app/App.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>
#include <cerrno>

#include "app/About_W.h"
#include "app/CheckVersionCL.h"
#include "app/Constants.h"
#include "app/DatabaseSchema.h"
#include "app/ForeignJournal.h"
#include "app/MenuBar1.h"
#include "app/MovedDatabase.h"
#include "app/PageSetupText.h"
#include "app/Pref_W.h"
#include "app/PreferencesMessages.h"
#include "app/RunRecordMessages.h"
#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/FileReplacement.h"
#include "files/FileSystem.h"
#include "files/KeptCopy.h"
#include "files/LockWatch.h"
#include "files/RealPath.h"
#include "files/RunRecord.h"
#include "files/SameFile.h"
#include "files/TextFile.h"
#include "patients/RechercheW.h"
#include "platform/Folders.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"
#include "platform/Window.h"
#include "stats/Stat_W.h"

namespace {
App* current = nullptr;

// Enough for any first line the program writes; a huge one-line file must not slow the start.
constexpr qint64 preferencesLineBytes = 4096;

// The lock watch's interval, in milliseconds. Tests of the whole program lengthen it, so that what they
// force at the end of a session meets no round of the watch first.
int watchInterval()
{
    bool set = false;
    const int interval = qEnvironmentVariableIntValue("TAVELORPRO_WATCH_INTERVAL_MS", &set);
    return set && interval > 0 ? interval : files::LockWatch::intervalMs;
}
}  // namespace

App::App() : run_(std::make_shared<files::RecordRun>())
{
    current = this;
    Constructor();
}

App::~App()
{
    // A request still under way dies with its App: its answer must reach no other one.
    delete updateCheck_.data();
    if (current == this) current = nullptr;
}

App* App::Instance() { return current; }

bool App::fatal(const QString& message)
{
    if (!message.isEmpty()) platform::Ui::current().message(message);
    if (BaseAG) {
        BaseAG->rollback();
        BaseAG->close();
    }
    platform::Ui::current().quit();
    return false;
}

bool App::Event_Open()
{
    gardermiseenpage.clear();

    if (!readPreferences()) return false;

    if (majauto == QLatin1String("oui")) StartUpdateCheck();

    // Whatever stands at the database's name now: a copy may be all that is left of it.
    tellWhatEarlierRunsKept();
    if (!openDatabase()) return false;
    rememberDatabase();
    // A database whose folder is gone is kept where the preferences are.
    BaseAG->keepIn({QFileInfo(preferencesFile_).absolutePath()});
    BaseAG->recordIn(runRecordFile());
    // A lock the share lets go is seen within seconds, taken again when no other copy took it, and
    // said as lost at the next action when one did: told then, with what that action did not do.
    lockWatch_ = std::make_unique<files::LockWatch>([this] { return BaseAG.get(); }, watchInterval());

    stopcontrol = false;
    return true;
}

std::optional<QString> App::silentServer(const QString& what, const QString& path, int error)
{
    if (!files::serverSilentAt(path, error)) return std::nullopt;
    return what + QStringLiteral(" « ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" » est sur un partage réseau dont le serveur ne répond pas (") +
           files::systemCause(error) +
           QStringLiteral(
               "). Vérifiez que le partage est joignable (le réseau, le serveur), puis relancez "
               "Tavelor Pro.");
}

bool App::readPreferences()
{
    const platform::Folders::Lookup folder = platform::Folders::lookUpPreferences();
    if (!folder.folder) {
        // A folder its server does not say anything of is not missing.
        const QString what = QStringLiteral("Le dossier des préférences");
        return fatal(silentServer(what, folder.wanted, folder.error).value_or(preferencesmessages::noFolder));
    }
    preferencesFile_ = QDir(*folder.folder).filePath(constants::preferencesFileName);
    lastDatabaseFile_ = QDir(*folder.folder).filePath(constants::lastDatabaseFileName);
    runRecordFile_ = QDir(*folder.folder).filePath(constants::runRecordFileName);
    if (files::TextFile::isLocked(preferencesFile_)) return fatal(preferencesmessages::locked);

    majauto = QStringLiteral("oui");
    // Judged before this start makes the file: a first start has nothing to lose.
    ranHereBefore_ = files::TextFile::exists(preferencesFile_);
    if (ranHereBefore_) {
        // An unreadable file keeps the setting "oui", like an empty one.
        if (const auto line = files::TextFile::readFirstLine(preferencesFile_, preferencesLineBytes)) {
            const QStringList fields = line->split(QLatin1Char(';'));
            if (fields.value(0) == QLatin1String("recherchemaj")) {
                majauto = fields.value(1);
                if (majauto != QLatin1String("oui")) majauto = QStringLiteral("non");
            }
        }
        return true;
    }

    const QString& cannotCreate = preferencesmessages::cannotCreate;
    // Created empty before the question, so an interrupted first start asks no more.
    if (!files::TextFile::createEmpty(preferencesFile_)) return fatal(cannotCreate);

    platform::Question q;
    q.icon = platform::Icon::Caution;
    q.message = QStringLiteral(
        "Voulez-vous vérifier si une nouvelle version de Tavelor Pro est disponible à chaque lancement ?");
    q.explanation = QStringLiteral("NB : Allez dans le menu Préférences si vous changez d'avis.");
    q.actionCaption = QStringLiteral("Oui");
    q.alternateCaption = QStringLiteral("Non");
    q.defaultCaption = QStringLiteral("Oui");
    const QString answer = platform::Ui::current().ask(q);
    majauto = answer == QLatin1String("Non") ? QStringLiteral("non") : QStringLiteral("oui");

    // Decided now, on what the name is after the question: it may have been changed meanwhile.
    const files::WriteOutcome written = WritePreferences();
    if (!written.isWritten())
        return fatal(writeProblem(preferencesFile_, written, Target::Preferences, cannotCreate));
    return true;
}

files::WriteOutcome App::WritePreferences() { return WritePreferences(preferencesFile_); }

files::WriteOutcome App::WritePreferences(const QString& path) const
{
    const QString line = QStringLiteral("recherchemaj;") + majauto + files::TextFile::lineEnd();
    return writeFile(path, line.toUtf8(), Target::Preferences);
}

void App::StartUpdateCheck()
{
    ++updateChecksStarted_;
    delete updateCheck_.data();
    auto* check = new CheckVersionCL;
    updateCheck_ = check;
    QObject::connect(check, &CheckVersionCL::finished, check, &QObject::deleteLater);
    check->Get(CheckVersionCL::versionFileUrl());
}

bool App::updateCheckRunning() const { return updateCheck_ && updateCheck_->isRunning(); }

void App::InstallMenuBar()
{
    MenuBar1* bar = MenuBar1::Instance();
    auto command = [](bool (App::*action)()) {
        return [action] {
            App* app = App::Instance();
            return app ? (app->*action)() : false;
        };
    };
    bar->bind(QStringLiteral("FichierMiseenpage"), command(&App::FichierMiseenpage_Action));
    bar->bind(QStringLiteral("FichierPatients"), command(&App::FichierPatients_Action));
    bar->bind(QStringLiteral("FichierFermer"), command(&App::FichierFermer_Action));
    bar->bind(QStringLiteral("AProposdeTavelorPro"), command(&App::AProposdeTavelorPro_Action));
    bar->bind(QStringLiteral("EditionPréférences"), command(&App::EditionPreferences_Action));
    bar->bind(QStringLiteral("FichierStatistiques"), command(&App::FichierStatistiques_Action));
}

bool App::FichierMiseenpage_Action()
{
    // Opens on the page set-up kept, or on the default page: never on what a print dialog chose.
    ps = printerWithPageSetup(gardermiseenpage);
    if (platform::Ui::current().pageSetup(*ps, nullptr)) gardermiseenpage = pageSetupText(*ps);
    return true;
}

bool App::FichierPatients_Action()
{
    RechercheW::Instance()->showWindow();
    return true;
}

bool App::FichierFermer_Action()
{
    if (!platform::Window::openWindows().isEmpty()) {
        if (platform::Window* front = platform::Window::frontmost()) front->close();
    }
    return true;
}

bool App::AProposdeTavelorPro_Action()
{
    // Modal by its kind: shown as every modal window is, over the window in front, and only there:
    // made hidden, it maps once, owned.
    platform::Ui::current().showModal(
        platform::Window::instance<About_W>(platform::Window::Showing::ByCaller),
        platform::Modality::Application, nullptr);
    return true;
}

bool App::EditionPreferences_Action()
{
    Pref_W::Instance()->showWindow();
    return true;
}

bool App::FichierStatistiques_Action()
{
    Stat_W::Instance()->showWindow();
    return true;
}

bool App::openDatabase()
{
    BaseAG = std::make_unique<files::Database>();
    const platform::Folders::Lookup documentsFolder = platform::Folders::lookUpDocuments();
    // Its database would be looked for elsewhere, and said missing.
    if (const auto silent = silentServer(QStringLiteral("Le dossier Documents"), documentsFolder.wanted,
                                         documentsFolder.error))
        return fatal(*silent);
    const auto& documents = documentsFolder.folder;
    const auto preferences = platform::Folders::preferences();
    if (!documents && !preferences)
        return fatal(QStringLiteral("Il n'y a pas de dossier Document ni Préférence sur cette machine"));
    databaseFile_ = QDir(documents ? *documents : *preferences).filePath(constants::databaseFileName);

    // Patients saved while there was no Documents folder stay in the Preferences folder; they are
    // not left behind for a new empty file once the desktop makes Documents. A file there is the
    // user's database whatever its state, judged by its presence: nothing is opened before the lock.
    if (documents && preferences && !files::mayExist(databaseFile_)) {
        const QString earlier = QDir(*preferences).filePath(constants::databaseFileName);
        if (files::mayExist(earlier)) databaseFile_ = earlier;
    }

    // The one used last is not passed over in silence for another found first; the user's choice
    // is the one locked and opened, and the memory is rewritten only once it is open.
    if (files::mayExist(databaseFile_) && !chooseDatabase()) return fatal(QString());

    // Nothing is made before the user agrees: quitting leaves the folders as they were.
    if (!files::mayExist(databaseFile_) && !mayMakeNewDatabase()) return fatal(QString());

    // Before SQLite opens the file: a second copy must leave it as it is.
    if (!lockDatabase()) return false;
    // A journal refused while the program ran is refused again, whatever it would do to the file now; one
    // that may have been, where the record that tells cannot be read, is not played either.
    const files::RecordRead record = files::RecordRead::of(runRecordFile_);
    if (const auto problem =
            record.usable() ? refusedJournalProblem(BaseAG->lock(), databaseFile_, record.record)
                            : unknownJournalProblem(BaseAG->lock(), databaseFile_, runRecordFile_, record))
        return refuseDatabase(*problem);
    // A crash's journal is played into whatever file is under the name: a backup put back since is kept.
    if (const auto problem = foreignJournalProblem(BaseAG->lock(), databaseFile_))
        return refuseDatabase(*problem);
    if (BaseAG->lock().made()) return CreateDatabaseFile();

    if (!BaseAG->connect(databaseFile_)) return refuseDatabase(BaseAG->errorAbout(unreadable(QString())));
    if (!openedTheLockedFile()) return false;
    // Refused now rather than at the first save, which would lose the coded grid.
    if (const auto problem = databaseschema::writeProblem(*BaseAG)) return refuseDatabase(*problem);
    // A write-ahead log keeps two more files beside the database, which another program (a backup)
    // may remove while this one still works with them; the rollback journal leaves none between
    // saves.
    if (!BaseAG->useRollbackJournal())
        return refuseDatabase(QStringLiteral("Le fichier tient un journal à écriture anticipée (WAL) que "
                                             "Tavelor Pro n'a pas pu remplacer par son journal habituel : ") +
                              BaseAG->errorMessage());
    // A file left with no table by an interrupted first start is given its tables.
    const QVariant tables =
        BaseAG->scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table'"));
    if (tables.isValid() && tables.toLongLong() == 0) return createTables();
    if (const auto problem = databaseschema::tableProblem(*BaseAG)) return refuseDatabase(*problem);
    // Files made before the index get it now. Without it the program only runs slower, so a
    // failure here (a full disk) keeps a file that worked before.
    databaseschema::ensurePatientIndex(*BaseAG);
    return true;
}

namespace {

// A path as the user knows it, and where it leads when it is itself a link.
QString named(const QString& path)
{
    const QString shown = QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
    const QFileInfo info(path);
    if (!info.isSymLink()) return shown;
    return shown + QStringLiteral(" (un lien vers « ") + QDir::toNativeSeparators(info.symLinkTarget()) +
           QStringLiteral(" »)");
}

// What the memory of the database last opened names, as the system has it.
struct Memory {
    enum class Kind { Missing, Unreadable, Empty, Folder, Gone, File };
    Kind kind;
    QString path;  // the database it names, for Folder, Gone and File
};

Memory readMemory(const QString& memoryFile)
{
    const auto line = files::TextFile::readFirstLine(memoryFile, preferencesLineBytes);
    if (!line) return {files::mayExist(memoryFile) ? Memory::Kind::Unreadable : Memory::Kind::Missing, {}};
    if (line->isEmpty()) return {Memory::Kind::Empty, {}};
    struct stat status {};
    if (::stat(QFile::encodeName(*line).constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return {Memory::Kind::Folder, *line};
    return {files::mayExist(*line) ? Memory::Kind::File : Memory::Kind::Gone, *line};
}

}  // namespace

bool App::chooseDatabase()
{
    // Found where the program looks, while the one used last is elsewhere: a share back after a
    // day's patients went into a new database beside, or a Documents folder the desktop moved.
    // Neither is opened, locked or written before the user says which.
    const Memory memory = readMemory(lastDatabaseFile_);
    if (memory.kind != Memory::Kind::File || memory.path == databaseFile_) return true;
    struct stat last {};
    struct stat found {};
    if (::stat(QFile::encodeName(memory.path).constData(), &last) == 0 &&
        ::stat(QFile::encodeName(databaseFile_).constData(), &found) == 0 && files::sameFile(last, found))
        return true;
    // A copy of the program already works on one of them (on another machine, through another mount
    // whose names differ): this start is a second copy, refused as such by that file's lock.
    if (files::FileLock::heldByACopy(memory.path)) {
        databaseFile_ = memory.path;
        return true;
    }
    if (files::FileLock::heldByACopy(databaseFile_)) return true;

    platform::Question q;
    q.icon = platform::Icon::Caution;
    q.message = QStringLiteral(
                    "Tavelor Pro trouve deux bases de données : celle qu'il a utilisée la "
                    "dernière fois, ") +
                named(memory.path) + QStringLiteral(", et une autre à l'endroit où il cherche sa base, ") +
                named(databaseFile_) + QStringLiteral(".");
    q.explanation = QStringLiteral(
        "Les patients enregistrés dans l'une ne sont pas dans l'autre. Choisissez celle à ouvrir : "
        "l'autre reste telle qu'elle est, ni ouverte ni modifiée.");
    q.actionCaption = QStringLiteral("Ouvrir la dernière utilisée");
    q.alternateCaption = QStringLiteral("Ouvrir l'autre");
    q.cancelCaption = QStringLiteral("Quitter");
    q.defaultCaption = q.actionCaption;
    const QString answer = platform::Ui::current().ask(q);
    if (answer == q.actionCaption) databaseFile_ = memory.path;
    return answer == q.actionCaption || answer == q.alternateCaption;
}

bool App::mayMakeNewDatabase()
{
    // A database opened before and not found now may be on a disk or a share not there yet, or in
    // the Documents folder of before: an empty one made here would hide it, and the patients saved
    // into it would be hidden in turn once the old one is back. A first start has nothing to lose;
    // the preferences, or a memory there but of no use (empty, unreadable, a folder), say the
    // program ran here before.
    const Memory memory = readMemory(lastDatabaseFile_);
    if (memory.kind == Memory::Kind::Missing && !ranHereBefore_) return true;
    const bool remembered = memory.kind == Memory::Kind::File || memory.kind == Memory::Kind::Gone;
    const QString made = QStringLiteral("Une nouvelle base vide serait créée ici : ") + named(databaseFile_) +
                         QStringLiteral(" ; les patients de l'ancienne n'y seraient pas.");
    const QString putBack = QStringLiteral(
        "Si elle est sur un disque ou un partage qui n'est pas branché, ou si elle a été déplacée, "
        "quittez, remettez-la en place, puis relancez Tavelor Pro. ");
    platform::Question q;
    q.icon = platform::Icon::Caution;
    if (memory.kind == Memory::Kind::File && memory.path != databaseFile_) {
        q.message = QStringLiteral(
                        "Tavelor Pro ne trouve pas sa base de données à l'endroit où il la "
                        "cherche maintenant. Celle qu'il a utilisée jusqu'ici est ") +
                    named(memory.path) + QStringLiteral(".");
        q.explanation = QStringLiteral("Pour continuer avec elle, quittez, placez-la dans « ") +
                        QDir::toNativeSeparators(QFileInfo(databaseFile_).absolutePath()) +
                        QStringLiteral(" », puis relancez Tavelor Pro. ") + made;
    } else if (remembered) {
        q.message = QStringLiteral("La base de données utilisée jusqu'ici est introuvable : ") +
                    named(memory.path) + QStringLiteral(".");
        q.explanation = putBack + made;
    } else if (memory.kind == Memory::Kind::Missing) {
        q.message = QStringLiteral("Tavelor Pro a déjà été lancé ici (ses préférences sont là : ") +
                    named(preferencesFile_) +
                    QStringLiteral(
                        "), mais ne trouve ni sa base de données, ni le fichier où il note celle qu'il "
                        "utilise, ") +
                    named(lastDatabaseFile_) + QStringLiteral(".");
        q.explanation = putBack + made;
    } else {
        QString why;
        switch (memory.kind) {
            case Memory::Kind::Folder:
                why = QStringLiteral("nomme un dossier, et non une base de données : ") + named(memory.path);
                break;
            case Memory::Kind::Empty:
                why = QStringLiteral("est vide");
                break;
            default:
                why = QStringLiteral("ne peut pas être lu");
                break;
        }
        q.message = QStringLiteral(
                        "Tavelor Pro a déjà été lancé ici, mais ne trouve pas sa base de données, et "
                        "le fichier où il note celle qu'il utilise, ") +
                    named(lastDatabaseFile_) + QStringLiteral(", ") + why + QStringLiteral(".");
        q.explanation = putBack + made;
    }
    // Copies the program kept of a database removed under it are named: one may be all that is left.
    QStringList kept;
    for (const QString& copy : copiesStanding(false)) kept << named(copy);
    QStringList unfinished;
    for (const QString& copy : copiesStanding(true)) unfinished << named(copy);
    if (!kept.isEmpty())
        q.explanation += QStringLiteral(
                             " Tavelor Pro a conservé une copie d'une base supprimée pendant qu'il "
                             "l'utilisait : ") +
                         kept.join(QStringLiteral(", ")) +
                         QStringLiteral(". Pour continuer avec elle, quittez, placez-la dans « ") +
                         QDir::toNativeSeparators(QFileInfo(databaseFile_).absolutePath()) +
                         QStringLiteral(" » sous le nom « ") + QFileInfo(databaseFile_).fileName() +
                         QStringLiteral(" », puis relancez Tavelor Pro.");
    if (!unfinished.isEmpty())
        q.explanation += QStringLiteral(
                             " Tavelor Pro s'est arrêté pendant qu'il écrivait une copie d'une base "
                             "supprimée, qui peut être incomplète : ") +
                         unfinished.join(QStringLiteral(", ")) + QStringLiteral(".");
    q.actionCaption = QStringLiteral("Créer une base vide");
    q.cancelCaption = QStringLiteral("Quitter");
    q.defaultCaption = QStringLiteral("Quitter");
    return platform::Ui::current().ask(q) == q.actionCaption;
}

QStringList App::copiesStanding(bool unfinished) const
{
    QStringList found;
    const files::RecordRead record = files::RecordRead::of(runRecordFile_);
    for (const files::RecordedCopy& copy : record.record.copies) {
        const files::CopyNow now = files::copyNow(copy);
        if (now == files::CopyNow::Whole && !unfinished) found << copy.path;
        if (now == files::CopyNow::Unfinished && unfinished) found << copy.unfinished;
    }
    found.removeDuplicates();
    return found;
}

namespace {

// What the user is told of a database an earlier run held when it lost its name, and did not say.
QString earlierCopyMessage(const files::RecordedCopy& copy, files::CopyNow now)
{
    const QString head = QStringLiteral("Lors d'une session précédente, le fichier de la base de données ") +
                         named(copy.from) +
                         QStringLiteral(
                             " a été supprimé ou remplacé par un autre fichier pendant que Tavelor Pro "
                             "l'utilisait, et Tavelor Pro n'a pas pu le dire avant de se fermer. ");
    if (!copy.kept())
        return head + QStringLiteral("Tavelor Pro n'a pas pu en conserver le contenu : ") + copy.problem +
               QStringLiteral(".");
    if (now == files::CopyNow::Unfinished)
        return head +
               QStringLiteral(
                   "Tavelor Pro s'est arrêté pendant qu'il en écrivait une copie, qui peut être "
                   "incomplète : ") +
               named(copy.unfinished) + QStringLiteral(".");
    if (copy.path == copy.from)
        return head +
               QStringLiteral(
                   "Tavelor Pro en tenait encore le contenu, tel qu'il l'avait laissé : il l'a vérifié "
                   "et réécrit à sa place, sous le même nom.");
    return head +
           QStringLiteral(
               "Tavelor Pro en tenait encore le contenu, tel qu'il l'avait laissé : il l'a vérifié et "
               "enregistré dans le fichier ") +
           named(copy.path) +
           QStringLiteral(
               ". Pour travailler sur ce contenu, quittez Tavelor Pro, mettez de côté le fichier qui se "
               "trouve peut-être à la place de l'ancien, placez le fichier conservé dans « ") +
           QDir::toNativeSeparators(QFileInfo(copy.from).absolutePath()) +
           QStringLiteral(" » sous le nom « ") + QFileInfo(copy.from).fileName() +
           QStringLiteral(" », puis relancez Tavelor Pro.");
}

}  // namespace

void App::tellWhatEarlierRunsKept()
{
    const QString eol = files::TextFile::lineEnd();
    // Said, and left as it is: what it holds may be read again once the user has seen to it.
    const files::RecordRead record = files::RecordRead::of(runRecordFile_);
    if (!record.usable()) {
        platform::Ui::current().message(unreadableRecordMessage(runRecordFile_, record));
        return;
    }
    // Chosen and marked said before the message shows: a start at the same moment, or after a crash
    // while it shows, does not say it again.
    const files::RunRecordFile::Unsaid unsaid = runRecordFile().takeUnsaid();
    QStringList told;
    for (qsizetype i = 0; i < unsaid.copies.size(); ++i)
        told << earlierCopyMessage(unsaid.copies[i], unsaid.now[i]);
    if (told.isEmpty()) return;
    if (!unsaid.marked.isWritten()) told << notNotedSaid(runRecordFile_, unsaid.marked, true);
    platform::Ui::current().message(told.join(eol + eol));
}

files::RunRecordFile App::runRecordFile() const
{
    QList<files::KeptFile> kept;
    for (const Kept& k : keptFiles(Target::RunRecord)) kept.append(k.file);
    return files::RunRecordFile(runRecordFile_, kept, run_);
}

void App::rememberDatabase()
{
    // Noted only when it changes, so a start rewrites nothing. A failure is not said: the program
    // works without the note; a start that then misses the file names the one noted before, or
    // asks before an empty one is made, as when the note is missing.
    const auto line = files::TextFile::readFirstLine(lastDatabaseFile_, preferencesLineBytes);
    if (line && *line == databaseFile_) return;
    const QString text = databaseFile_ + files::TextFile::lineEnd();
    writeFile(lastDatabaseFile_, text.toUtf8(), Target::LastDatabase);
}

bool App::lockDatabase()
{
    // The database file itself, by whatever name, link or mount it is reached; made empty first
    // when missing, so that two first starts at once lock one file.
    const files::FileLock::Outcome outcome = BaseAG->hold(databaseFile_);
    switch (outcome) {
        case files::FileLock::Outcome::Held:
            return true;
        case files::FileLock::Outcome::HeldByOther:
            return refuseDatabase(
                QStringLiteral("Le fichier est déjà ouvert par un autre exemplaire de Tavelor Pro : ") +
                QStringLiteral("chacun y écrirait par-dessus les modifications de l'autre. ") +
                QStringLiteral("Fermez l'autre exemplaire, puis relancez Tavelor Pro."));
        case files::FileLock::Outcome::HeldByAnotherProgram:
            return refuseDatabase(
                QStringLiteral("Un autre programme tient un verrou sur le fichier (une sauvegarde, une "
                               "synchronisation, un outil de base de données) : Tavelor Pro n'y écrira pas "
                               "en même temps que lui. Fermez ce programme, puis relancez Tavelor Pro."));
        case files::FileLock::Outcome::Refused:
            return refuseDatabase(
                QStringLiteral("Le disque ou le partage réseau qui tient le fichier refuse de le "
                               "verrouiller, alors qu'aucun autre programme ne le tient : Tavelor Pro "
                               "ne peut pas y tenir ses patients à l'abri des autres exemplaires."));
        case files::FileLock::Outcome::RefusedUntold:
            // An SMB client may refuse it for a copy it knows only from its cache, and say no one holds it.
            return refuseDatabase(QStringLiteral(
                "Le disque ou le partage réseau qui tient le fichier refuse de le verrouiller, "
                "sans dire qui le tient : un autre exemplaire de Tavelor Pro l'a peut-être "
                "ouvert, sur cette machine ou sur une autre qui partage ce dossier. Fermez tout "
                "autre exemplaire de Tavelor Pro, puis relancez Tavelor Pro."));
        case files::FileLock::Outcome::NoLocks:
            return refuseDatabase(
                QStringLiteral("Le fichier ne peut pas être verrouillé : le service des verrous du "
                               "partage réseau qui le tient ne répond pas (") +
                BaseAG->lock().error() +
                QStringLiteral("). Vérifiez que le partage est joignable, puis relancez Tavelor Pro."));
        case files::FileLock::Outcome::CannotMake:
        case files::FileLock::Outcome::Failed:
            break;
    }
    // Neither missing nor unreadable while its server does not answer.
    const int error = BaseAG->lock().systemError();
    if (files::serverSilentAt(databaseFile_, error))
        return refuseDatabase(
            QStringLiteral("Le serveur du partage réseau qui tient le fichier ne répond pas (") +
            files::systemCause(error) +
            QStringLiteral("). Vérifiez que le partage est joignable (le réseau, le serveur), "
                           "puis relancez Tavelor Pro."));
    if (outcome == files::FileLock::Outcome::CannotMake) return fatal(creationFailed());
    return refuseDatabase(unreadable(BaseAG->lock().error()));
}

bool App::openedTheLockedFile()
{
    // SQLite opens the file by its name, which may lead elsewhere since the lock was taken.
    if (BaseAG->lock().openElsewhereHere()) return true;
    return refuseDatabase(
        QStringLiteral("Le fichier a été remplacé pendant son ouverture. Relancez Tavelor Pro."));
}

QString App::unreadable(const QString& why)
{
    return QStringLiteral("Le fichier ne peut pas être lu : ") + why;
}

QString App::creationFailed()
{
    const QString eol = files::TextFile::lineEnd();
    return QStringLiteral("Database Error") + eol + eol +
           QStringLiteral("Une petite erreur s'est produite lors de la création de la base de données.");
}

bool App::refuseDatabase(const QString& problem)
{
    const QString eol = files::TextFile::lineEnd();
    return fatal(QStringLiteral("Tavelor Pro ne peut pas utiliser la base de données ") + databaseFile_ +
                 eol + eol + problem);
}

bool App::CreateDatabaseFile()
{
    if (!BaseAG) BaseAG = std::make_unique<files::Database>();
    // Nothing is removed: another program may have made the file meanwhile and filled it.
    if (!BaseAG->create(databaseFile_)) return fatal(creationFailed());
    if (!openedTheLockedFile()) return false;
    return createTables();
}

bool App::createTables()
{
    // Only the tables missing are made, both in one transaction: another program making them at
    // the same moment loses nothing. A failure removes no file either: one left with no table is
    // given its tables at the next start.
    auto fail = [&](const QString& where) {
        const QString error = BaseAG->errorMessage();
        BaseAG->rollback();
        // A cause the user can act on is said with the file it concerns; support is for the rest.
        if (BaseAG->failedOutside())
            return refuseDatabase(BaseAG->errorAbout(QStringLiteral("Le fichier ne peut pas être écrit : ")));
        AfficheErr(where, error);
        return fatal(QString());
    };
    if (!BaseAG->execute(databaseschema::createPatients))
        return fail(QStringLiteral("Création table patients"));
    if (!BaseAG->execute(databaseschema::createGrilles))
        return fail(QStringLiteral("Création table grilles"));
    if (!BaseAG->commit()) return fail(QStringLiteral("Création table grilles"));
    // Tables that another program made first are used only if this one can use them.
    if (const auto problem = databaseschema::tableProblem(*BaseAG)) return refuseDatabase(*problem);
    databaseschema::ensurePatientIndex(*BaseAG);
    return true;
}

void App::Event_Close()
{
    lockWatch_.reset();
    if (!BaseAG) return;
    const bool held = BaseAG->lock().held();
    // The close keeps the content of a file removed meanwhile before its last descriptors go.
    BaseAG->close();
    const bool saidBefore = lostDatabaseToldAsItIs();
    const QString kept = endingSession_ ? QString() : closingDatabaseMessage(*this);
    // Said by this run: the next start names it no more.
    const files::KeptCopy& copy = BaseAG->keptCopy();
    files::WriteOutcome noted = files::WriteOutcome::written();
    if (held && copy.removed() && (saidBefore || !kept.isEmpty()))
        noted = runRecordFile().noteSaid(BaseAG->path(), copy.path);
    lostDatabaseSaid = true;
    if (kept.isEmpty()) return;
    lostDatabaseCopySaid = copy.path;
    const QString eol = files::TextFile::lineEnd();
    const bool sayAgain = !noted.isWritten() && files::RecordRead::of(runRecordFile_).usable();
    platform::Ui::current().message(sayAgain ? kept + eol + eol + notNotedSaid(runRecordFile_, noted, false)
                                             : kept);
}

files::WriteOutcome App::noteLostDatabaseSaid()
{
    lostDatabaseSaid = true;
    lostDatabaseCopySaid = BaseAG ? BaseAG->keptCopy().path : QString();
    if (!BaseAG || !BaseAG->keptCopy().removed()) return files::WriteOutcome::written();
    return runRecordFile().noteSaid(BaseAG->path(), lostDatabaseCopySaid);
}

bool App::lostDatabaseToldAsItIs() const
{
    return lostDatabaseSaid && (!BaseAG || BaseAG->keptCopy().path == lostDatabaseCopySaid);
}

void App::EndOfSession()
{
    // Nothing kept here: the end of the program keeps what it holds, as at "Quitter" (Event_Close).
    endingSession_ = true;
    platform::Ui::current().quit();
}

void App::DisplayDatabaseError(bool rollback)
{
    const QString eol = files::TextFile::lineEnd();
    platform::Ui::current().message(QStringLiteral("Erreur Base de données : ") +
                                    QString::number(BaseAG ? BaseAG->errorCode() : 0) + eol + eol +
                                    (BaseAG ? BaseAG->errorMessage() : QString()));
    if (rollback && BaseAG) BaseAG->rollback();
}

QList<App::Kept> App::keptFiles(Target target) const
{
    QList<Kept> kept;
    if (!databaseFile_.isEmpty() && target == Target::KeptCopy) {
        // The file held has no name left: its name is free, not the files SQLite keeps beside it.
        const QString problem = QString::fromUtf8(" appartient à la base des patients ouverte");
        for (const QString& side : files::KeptFile{databaseFile_, true}.paths().mid(1))
            kept.append({{side, false}, problem});
    } else if (!databaseFile_.isEmpty()) {
        const QString problem = QString::fromUtf8(" appartient à la base des patients ouverte");
        kept.append({{databaseFile_, true}, problem});
    } else {
        // Before the database is found (the first start's preferences), wherever it may be.
        const QString problem = QString::fromUtf8(" appartient à la base des patients");
        for (const auto& folder : {platform::Folders::documents(), platform::Folders::preferences()}) {
            if (!folder) continue;
            const QString database = QDir(*folder).filePath(constants::databaseFileName);
            kept.append({{database, true}, problem});
        }
    }
    if (target != Target::Preferences && !preferencesFile_.isEmpty())
        kept.append(
            {{preferencesFile_, false}, QString::fromUtf8(" est le fichier des préférences de Tavelor Pro")});
    if (target != Target::LastDatabase && !lastDatabaseFile_.isEmpty())
        kept.append({{lastDatabaseFile_, false},
                     QString::fromUtf8(" est le fichier où Tavelor Pro note sa base de données")});
    if (target != Target::RunRecord && !runRecordFile_.isEmpty())
        kept.append({{runRecordFile_, false},
                     QString::fromUtf8(" est le fichier où Tavelor Pro note les copies qu'il a conservées")});
    if (!runRecordFile_.isEmpty())
        kept.append(
            {{files::RunRecordFile::lockPathOf(runRecordFile_), false},
             QString::fromUtf8(
                 " est le fichier où chaque exemplaire de Tavelor Pro en cours se signale aux autres")});
    return kept;
}

files::FileReplacement App::replacementOf(const QString& path, Target target) const
{
    QList<files::KeptFile> kept;
    for (const Kept& k : keptFiles(target)) kept.append(k.file);
    return files::FileReplacement(path, kept,
                                  target == Target::KeptCopy ? files::FileReplacement::Existing::Keep
                                                             : files::FileReplacement::Existing::Replace);
}

files::WriteOutcome App::writeFile(const QString& path, const QByteArray& bytes, Target target) const
{
    return replacementOf(path, target).commit(bytes);
}

QString App::refusalMessage(const QString& path, const files::WriteOutcome& outcome, Target target) const
{
    using Refusal = files::WriteOutcome::Refusal;
    if (!outcome.isRefused()) return QString();
    QString problem;
    switch (outcome.refusal) {
        case Refusal::KeptFile:
            problem = keptFiles(target).value(outcome.kept).problem;
            break;
        case Refusal::LinkLoop:
            problem = QString::fromUtf8(" passe par des liens symboliques qui tournent en boucle");
            break;
        case Refusal::NameTooLong:
            problem = QString::fromUtf8(" a un nom ou un chemin trop long pour le système");
            break;
        case Refusal::Exists:
            problem = QString::fromUtf8(" existe déjà");
            break;
        case Refusal::NotRegular:
        case Refusal::None:
            problem = QString::fromUtf8(
                " n'est pas un fichier ordinaire mais un périphérique, un tube ou un dossier");
            break;
    }
    const bool chosen = target == Target::Chosen;
    return QString::fromUtf8(chosen ? "Le fichier « " : "Le fichier des préférences « ") +
           QDir::toNativeSeparators(path) + QString::fromUtf8(" »") + problem +
           QString::fromUtf8(" : rien n'y a été écrit. ") +
           QString::fromUtf8(chosen ? "Choisissez un autre fichier."
                                    : "Les préférences n'ont pas été enregistrées.");
}

QString App::writeProblem(const QString& path, const files::WriteOutcome& outcome, Target target,
                          const QString& failure) const
{
    if (outcome.isRefused()) return refusalMessage(path, outcome, target);
    if (outcome.isFailed()) return files::failedWriteMessage(failure, outcome);
    return QString();
}

files::WriteOutcome App::lookAt(const QString& path, Target target) const
{
    return replacementOf(path, target).check();
}

QString App::FrenchDate(const QString& date) const { return platform::frenchDate(date); }

void App::AfficheErr(const QString& where, const QString& errorText)
{
    platform::Ui::current().message(QStringLiteral("Une erreur est survenue, ") + where +
                                    QStringLiteral(" : ") + errorText + QLatin1Char('\r') +
                                    QStringLiteral("Veuillez envoyer le message d'erreur ci-dessus à ") +
                                    constants::supportMail);
}
