#include "app/App.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

#include "app/About_W.h"
#include "app/CheckVersionCL.h"
#include "app/Constants.h"
#include "app/DatabaseSchema.h"
#include "app/MenuBar1.h"
#include "app/PageSetupText.h"
#include "app/Pref_W.h"
#include "app/PreferencesMessages.h"
#include "patients/RechercheW.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"
#include "platform/Window.h"
#include "stats/Stat_W.h"

namespace {
App* current = nullptr;

// Enough for any first line the program writes; a huge one-line file must not slow the start.
constexpr qint64 preferencesLineBytes = 4096;
}  // namespace

App::App()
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

    if (!openDatabase()) return false;

    stopcontrol = false;
    return true;
}

bool App::readPreferences()
{
    const auto folder = platform::Folders::preferences();
    if (!folder) return fatal(preferencesmessages::noFolder);
    preferencesFile_ = QDir(*folder).filePath(constants::preferencesFileName);
    if (platform::TextFile::isLocked(preferencesFile_)) return fatal(preferencesmessages::locked);

    majauto = QStringLiteral("oui");
    if (platform::TextFile::exists(preferencesFile_)) {
        // An unreadable file keeps the setting "oui", like an empty one.
        if (const auto line = platform::TextFile::readFirstLine(preferencesFile_, preferencesLineBytes)) {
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
    if (!platform::TextFile::createEmpty(preferencesFile_)) return fatal(cannotCreate);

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

    if (!WritePreferences()) return fatal(cannotCreate);
    return true;
}

bool App::WritePreferences() { return WritePreferences(preferencesFile_); }

bool App::WritePreferences(const QString& path) const
{
    return platform::TextFile::writeAtomically(
        path, QStringLiteral("recherchemaj;") + majauto + platform::TextFile::lineEnd());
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
    BaseAG = std::make_unique<platform::Database>();
    const auto documents = platform::Folders::documents();
    const auto preferences = platform::Folders::preferences();
    if (!documents && !preferences)
        return fatal(QStringLiteral("Il n'y a pas de dossier Document ni Préférence sur cette machine"));
    databaseFile_ = QDir(documents ? *documents : *preferences).filePath(constants::databaseFileName);

    // Patients saved while there was no Documents folder stay in the Preferences folder;
    // they are not left behind for a new empty file once the desktop makes Documents.
    if (documents && preferences && !QFile::exists(databaseFile_)) {
        const QString earlier = QDir(*preferences).filePath(constants::databaseFileName);
        if (QFile::exists(earlier) && holdsPatients(earlier)) databaseFile_ = earlier;
    }

    if (!QFile::exists(databaseFile_)) return CreateDatabaseFile();

    if (!BaseAG->connect(databaseFile_)) {
        DisplayDatabaseError(false);
        return fatal(QString());
    }
    // Refused now rather than at the first save, which would lose the coded grid.
    if (const auto problem = databaseschema::writeProblem(*BaseAG)) return refuseDatabase(*problem);
    // A file left with no table by an interrupted first start is given its tables.
    const QVariant tables =
        BaseAG->scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table'"));
    if (tables.isValid() && tables.toLongLong() == 0) return createTables(false);
    if (const auto problem = databaseschema::tableProblem(*BaseAG)) return refuseDatabase(*problem);
    // Files made before the index get it now. Without it the program only runs slower, so a
    // failure here (a full disk) keeps a file that worked before.
    databaseschema::ensurePatientIndex(*BaseAG);
    return true;
}

bool App::holdsPatients(const QString& path)
{
    platform::Database probe;
    return probe.connect(path) && databaseschema::hasPatientTables(probe);
}

bool App::refuseDatabase(const QString& problem)
{
    const QString eol = platform::TextFile::lineEnd();
    return fatal(QStringLiteral("Tavelor Pro ne peut pas utiliser la base de données ") + databaseFile_ +
                 eol + eol + problem);
}

bool App::CreateDatabaseFile()
{
    if (!BaseAG) BaseAG = std::make_unique<platform::Database>();
    if (!BaseAG->create(databaseFile_)) {
        QFile::remove(databaseFile_);
        const QString eol = platform::TextFile::lineEnd();
        return fatal(
            QStringLiteral("Database Error") + eol + eol +
            QStringLiteral("Une petite erreur s'est produite lors de la création de la base de données."));
    }
    return createTables(true);
}

bool App::createTables(bool removeFileOnFailure)
{
    // The file is removed on failure so that the next start makes it again.
    auto fail = [&](const QString& where) {
        const QString error = BaseAG->errorMessage();
        BaseAG->rollback();
        AfficheErr(where, error);
        BaseAG->close();
        if (removeFileOnFailure) QFile::remove(databaseFile_);
        return fatal(QString());
    };
    if (!BaseAG->execute(databaseschema::createPatients))
        return fail(QStringLiteral("Création table patients"));
    if (!BaseAG->execute(databaseschema::createGrilles))
        return fail(QStringLiteral("Création table grilles"));
    if (!BaseAG->commit()) return fail(QStringLiteral("Création table grilles"));
    databaseschema::ensurePatientIndex(*BaseAG);
    return true;
}

void App::Event_Close()
{
    if (BaseAG) BaseAG->close();
}

void App::DisplayDatabaseError(bool rollback)
{
    const QString eol = platform::TextFile::lineEnd();
    platform::Ui::current().message(QStringLiteral("Erreur Base de données : ") +
                                    QString::number(BaseAG ? BaseAG->errorCode() : 0) + eol + eol +
                                    (BaseAG ? BaseAG->errorMessage() : QString()));
    if (rollback && BaseAG) BaseAG->rollback();
}

bool App::refuseTarget(const QString& path, Target target) const
{
    QString problem;
    if (platform::isDatabaseFile(path, databaseFile_))
        problem = QString::fromUtf8(" appartient à la base des patients ouverte");
    else if (!platform::FileReplacement::isReplaceable(path))
        problem =
            QString::fromUtf8(" n'est pas un fichier ordinaire mais un périphérique, un tube ou un dossier");
    else
        return false;
    const bool chosen = target == Target::Chosen;
    platform::Ui::current().message(
        QString::fromUtf8(chosen ? "Le fichier « " : "Le fichier des préférences « ") +
        QDir::toNativeSeparators(path) + QString::fromUtf8(" »") + problem +
        QString::fromUtf8(" : rien n'y a été écrit. ") +
        QString::fromUtf8(chosen ? "Choisissez un autre fichier."
                                 : "Les préférences n'ont pas été enregistrées."));
    return true;
}

QString App::FrenchDate(const QString& date) const { return platform::frenchDate(date); }

void App::AfficheErr(const QString& where, const QString& errorText)
{
    platform::Ui::current().message(QStringLiteral("Une erreur est survenue, ") + where +
                                    QStringLiteral(" : ") + errorText + QLatin1Char('\r') +
                                    QStringLiteral("Veuillez envoyer le message d'erreur ci-dessus à ") +
                                    constants::supportMail);
}
