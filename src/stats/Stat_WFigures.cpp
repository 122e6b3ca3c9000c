/*
 * Computes the dashboard figures and writes them into the list. Opening the date field sets it to
 * today and computes at once; PushButton5 recomputes for the typed date. RempliListe gathers the
 * whole-database counts and the age-band counts into one stats::Figures before writing anything,
 * then sets the GMP label and figuresDate_ last. When the file is no longer the one opened, a
 * failure goes through FiguresLost, which blanks every value, the GMP and figuresDate_. Otherwise
 * it goes through FiguresFailed, which reports it and leaves the earlier figures in place.
 */
#include "app/App.h"
#include "app/DatabaseFailure.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"
#include "stats/StatFigures.h"
#include "stats/Stat_W.h"

void Stat_W::DateLastGrilleEF_Open(platform::TextField*)
{
    DateLastGrilleEF()->setText(App::Instance()->FrenchDate(platform::sqlDate(platform::today())));
    RempliListe();
}

void Stat_W::PushButton5_Action(platform::PushButton*) { RempliListe(); }

void Stat_W::RempliListe()
{
    // Everything is computed before anything is shown, so that a failure leaves the
    // window with the figures of one date, the one the export names.
    stats::Figures figures;
    files::Database* db = App::Instance()->BaseAG.get();
    if (!db) {
        AssigneListe(std::nullopt, 0);
        return;
    }
    // countWholeDatabase answers the index of the row whose count failed, or nothing when all of
    // them succeeded; a failure at row 3 is reported as "err 3" through AssigneListe.
    if (const std::optional<int> failedRow = stats::countWholeDatabase(*db, figures)) {
        if (!FiguresLost(moveddatabase::nothingShown)) AssigneListe(std::nullopt, *failedRow);
        return;
    }

    QDate date;
    if (const std::optional<QDate> typed = platform::readTypedDate(DateLastGrilleEF()->text())) {
        date = *typed;
    } else {
        platform::Ui::current().message(
            QStringLiteral("La date est incorrecte, la date du jour est utilisée à la place"));
        date = platform::today();
        // The field is rewritten with the date actually used, so it names the date the figures
        // below are computed for.
        DateLastGrilleEF()->setText(App::Instance()->FrenchDate(platform::sqlDate(date)));
    }

    if (!stats::countBands(*db, date, figures)) {
        if (FiguresLost(moveddatabase::nothingShown)) return;
        FiguresFailed(QStringLiteral(
            "Stats : Impossible d'interroger la base de données pour la répartition par tranche "
            "d'âges"));
        return;
    }

    for (int row = 0; row < stats::WholeDatabaseRows; ++row) AssigneListe(figures.values[size_t(row)], row);
    for (int row = stats::WholeDatabaseRows; row < stats::RowCount; ++row)
        AssigneListe2(row, figures.values[size_t(row)]);
    GMPST()->setText(stats::gmpText(figures.gmp));
    // Set only after every cell is written, so a non-empty figuresDate_ means a complete set of
    // figures, which the export and the zero toggle rely on.
    figuresDate_ = platform::frenchDate(date);
}

bool Stat_W::FiguresLost(const QString& lost)
{
    const files::Database* db = App::Instance()->BaseAG.get();
    if (!db || !reportLostDatabase(*db, lost)) return false;
    for (int row = 0; row < stats::RowCount; ++row) ListeGeneraleLB()->setCell(row, 1, QString());
    GMPST()->setText(QString());
    figuresDate_.clear();
    return true;
}

void Stat_W::FiguresFailed(const QString& what)
{
    // The figures of an earlier computation stay, under their own date, which the export names.
    const QString fate = figuresDate_.isEmpty() ? QStringLiteral("Aucun chiffre n'est affiché.")
                                                : QStringLiteral("Les chiffres affichés restent ceux du ") +
                                                      figuresDate_ + QLatin1Char('.');
    if (const files::Database* db = App::Instance()->BaseAG.get())
        reportDatabaseFailure(*db, what, moveddatabase::nothingShown, fate);
    else
        platform::Ui::current().message(
            what + QStringLiteral("\rCause : la base de données n'est pas ouverte. ") + fate);
}

bool Stat_W::AssigneListe(const std::optional<int32_t>& count, int32_t row)
{
    if (!count) {
        // The dashboard ends no program: an evaluation window may hold unsaved work. The row is the
        // figure that could not be had; the cause follows.
        FiguresFailed(QStringLiteral("Stats : Impossible d'interroger la base de données, err ") +
                      QString::number(row));
        return false;
    }
    AssigneListe2(row, *count);
    return true;
}

void Stat_W::AssigneListe2(int32_t row, int32_t value)
{
    // When ValNulCB is unticked, a zero is written as an empty cell; ValNulCB_Action later
    // converts between the two forms.
    const bool hidden = value == 0 && !ValNulCB()->value();
    ListeGeneraleLB()->setCell(row, 1, hidden ? QString() : QString::number(value));
}
