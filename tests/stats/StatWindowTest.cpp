/*
 * Drives the statistics dashboard window through its widgets in Google Test cases, on a patient
 * file filled from the fixture and with today pinned to 15/06/2024. Each test opens the window
 * through the Dashboard fixture and works its controls: the date field, Afficher, the zero box,
 * the layout menu, export, copy and the help link. It then compares the value column, the GMP
 * label, the exported bytes, the clipboard and the messages the test UI recorded against figures
 * built from the fixture's maps. Failure tests put hooks on the database or on file replacement,
 * or limit file sizes, and check the cause each message gives and that the database and earlier
 * files stay as they were.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "StatFixture.h"
#include "app/HelpStat_W.h"
#include "files/FailedWrite.h"
#include "files/FileLock.h"
#include "files/FileReplacement.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "stats/StatFigures.h"
#include "stats/Stat_W.h"
#include "support/AppFixture.h"
#include "support/DatabaseFailures.h"
#include "support/FullDisk.h"
#include "support/Mouse.h"
#include "support/OrdinaryUser.h"
#include "support/TestFiles.h"

namespace {

// The GMP label expected for 15/06/2024 on the filled file; the fixture gives the value as 7000 /
// 11 = 636.3636…, shown rounded to three decimals.
const QString gmpOfToday = QStringLiteral("GMP (GIR Moyen Pondéré) : 636.364");
// The single message expected when the typed date cannot be read; the field is then set back to
// today.
const QString badDate = QStringLiteral("La date est incorrecte, la date du jour est utilisée à la place");

// The condition is tested before the clock, so a condition already true returns true at once even
// with no time left; otherwise the event loop runs in slices of at most 20 ms until it holds or
// the time is spent, which returns false.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Both events go through sendEvent, so whatever the key triggers, such as pressing the default
// button, has already happened when this returns.
void key(QWidget* target, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Reads column 1 of every row, the value column, as displayed text; an empty string stands for a
// hidden zero, so the result compares directly with cellsOf.
QStringList values(Stat_W* w)
{
    QStringList cells;
    for (int row = 0; row < stats::RowCount; ++row) cells << w->ListeGeneraleLB()->cell(row, 1);
    return cells;
}

// The value cells that figures give, zeros hidden or shown.
QStringList cellsOf(const std::map<int, int>& bands, bool zeros = false)
{
    // Rows 0 to 8 take wholeDatabase, and any row listed in bands takes the bands value instead;
    // for bands20240615, row 9 gives "2", while row 10, in neither map, gives "" or, with zeros,
    // "0".
    QStringList cells;
    for (int row = 0; row < stats::RowCount; ++row) {
        int value = 0;
        if (statfixture::wholeDatabase.count(row)) value = statfixture::wholeDatabase.at(row);
        if (bands.count(row)) value = bands.at(row);
        cells << (value == 0 && !zeros ? QString() : QString::number(value));
    }
    return cells;
}

// Every test starts a new app whose window is opened through open(), so each sees only the rows it
// put in the file.
class Dashboard : public AppFixture {
protected:
    void SetUp() override
    {
        // Today is pinned before the app starts, so the window's default date, the figures and the
        // export header all read 15/06/2024 unless a test pins another day.
        platform::overrideToday(QDate(2024, 6, 15));
        ASSERT_TRUE(startApp());
    }
    void TearDown() override
    {
        // The replacement hook and the share setting outlive the test otherwise, so a failure test
        // that stops early would make later exports or starts fail.
        files::FileReplacement::failureHook() = nullptr;
        databasefailures::onAShare(false);
    }

    // filled inserts the fixture with fixed primary keys, so it can run only once per started app;
    // a second fill would hit duplicate keys and fail the EXPECT. The events processed afterwards
    // let the window finish its opening computation before a test reads it.
    Stat_W* open(bool filled = true)
    {
        if (filled) {
            EXPECT_TRUE(statfixture::fill(*app->BaseAG));
        }
        Stat_W* w = Stat_W::Instance();
        QApplication::processEvents();
        return w;
    }
};

TEST_F(Dashboard, OpensOnTodayWithTheFiguresOfTheFile)
{
    Stat_W* w = open();
    EXPECT_EQ(w->windowTitle(), "Tableau de bord");
    // The date field starts on the pinned today, and the figures shown are those of that date.
    EXPECT_EQ(w->DateLastGrilleEF()->text(), "15/06/2024");
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615));
    EXPECT_EQ(w->GMPST()->text(), gmpOfToday);
    // Column 0 holds the row labels, which come from stats::rowLabel whatever the data.
    for (int row = 0; row < stats::RowCount; ++row)
        EXPECT_EQ(w->ListeGeneraleLB()->cell(row, 0), stats::rowLabel(row));
    EXPECT_FALSE(w->ValNulCB()->value());
    EXPECT_EQ(w->MenuChoixMD()->currentText(), "Liste");
    EXPECT_EQ(w->TabPanel1()->value(), 0);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(ui->quitRequests, 0);
}

TEST_F(Dashboard, ControlsPagesAndLooks)
{
    Stat_W* w = open(false);
    struct Case {
        QWidget* control;
        QRect geometry;
        QString caption;
    };
    // Each control with its expected geometry and caption; an empty caption skips the label text
    // check.
    const Case cases[] = {
        {w->TabPanel1(), {20, 14, 643, 559}, {}},
        {w->StaticText7(),
         {44, 58, 235, 90},
         "Répartition des patients par tranche d'âges et par GIR en date du"},
        {w->ListeGeneraleLB(), {44, 111, 595, 355}, {}},
        {w->FermerPB(), {44, 539, 80, 20}, "Fermer"},
        {w->ExportExcelPB(), {486, 539, 153, 20}, "Exporter vers Fichier"},
        {w->DateLastGrilleEF(), {285, 69, 81, 22}, {}},
        {w->PushButton5(), {378, 69, 80, 20}, "Afficher"},
        {w->ValNulCB(), {470, 68, 149, 20}, "Voir les valeurs nulles"},
        {w->CopyPB(), {247, 539, 225, 20}, "Mettre dans le Presse-papier"},
        {w->MenuChoixMD(), {136, 540, 104, 20}, {}},
        {w->StaticText1(), {136, 510, 415, 20}, "Cliquez ici pour savoir comment interpréter cette liste ?"},
        {w->StaticText8(),
         {46, 84, 577, 95},
         "D'autres stats peuvent être intégrées dans Tavelor Pro si cela vous paraît nécessaire. Par exemple "
         "le "
         "GMPS, PMP .... Qui n'en veut ?"},
        {w->GMPST(), {44, 478, 584, 20}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(c.control->geometry(), c.geometry);
        // Labels are checked only when a caption is given, while every button's text is compared,
        // so a button listed without a caption would be expected to show none.
        if (auto* label = qobject_cast<platform::Label*>(c.control); label && !c.caption.isEmpty()) {
            EXPECT_EQ(label->text(), c.caption);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_EQ(button->text(), c.caption);
        }
        // On the first page, StaticText8 is the only control listed that is hidden.
        EXPECT_EQ(c.control->isHidden(), c.control == w->StaticText8());
    }
    EXPECT_EQ(w->size(), QSize(683, 593));
    EXPECT_EQ(w->TabPanel1()->tabText(0), "Tableau de bord");
    EXPECT_EQ(w->TabPanel1()->tabText(1), "GMPS - PMP");
    EXPECT_TRUE(w->PushButton5()->defaultRole());
    for (auto* b : {w->FermerPB(), w->ExportExcelPB(), w->PushButton5(), w->CopyPB()})
        EXPECT_FALSE(b->cancelRole());
    EXPECT_EQ(w->DateLastGrilleEF()->mask(), "##/##/####");
    EXPECT_EQ(w->DateLastGrilleEF()->limitText(), 10);
    EXPECT_EQ(w->DateLastGrilleEF()->font().pixelSize(), 10);
    EXPECT_EQ(w->ValNulCB()->font().pixelSize(), 10);
    EXPECT_TRUE(w->StaticText1()->font().bold());
    EXPECT_TRUE(w->StaticText1()->font().underline());
    EXPECT_EQ(w->StaticText1()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(w->GMPST()->font().bold());
    EXPECT_TRUE(w->ListeGeneraleLB()->horizontalHeader()->isHidden());
    EXPECT_EQ(w->MenuChoixMD()->count(), 2);
    EXPECT_EQ(w->MenuChoixMD()->itemText(1), "Tableau");
    EXPECT_EQ(w->FermerPB()->toolTip(), "Ferme la fenêtre");
    EXPECT_TRUE(w->GMPST()->toolTip().startsWith(" Le GMP (GIR Moyen Pondéré) est calculé"));
    EXPECT_TRUE(
        w->ExportExcelPB()->toolTip().endsWith("\n\nAvant de cliquer sur ce bouton choisissez le format du "
                                               "contenu du fichier (Liste ou Tableau) à l'aide du menu "
                                               "déroulant ci-contre "));

    // The second page shows only its text, and switching changes no figure.
    const QStringList before = values(w);
    // Page 1 hides the list, the GMP label and Afficher and shows only StaticText8; coming back
    // must redisplay the same values, not recompute different ones.
    w->TabPanel1()->setValue(1);
    EXPECT_FALSE(w->StaticText8()->isHidden());
    for (QWidget* c : {static_cast<QWidget*>(w->ListeGeneraleLB()), static_cast<QWidget*>(w->GMPST()),
                       static_cast<QWidget*>(w->PushButton5())})
        EXPECT_TRUE(c->isHidden());
    w->TabPanel1()->setValue(0);
    EXPECT_TRUE(w->StaticText8()->isHidden());
    EXPECT_FALSE(w->ListeGeneraleLB()->isHidden());
    EXPECT_EQ(values(w), before);
}

TEST_F(Dashboard, OnlyTheHeightChangesAndTheBottomControlsFollow)
{
    Stat_W* w = open(false);
    // The width stays at 683 and the height follows: 700 − 593 = 107, so the list grows from 355
    // to 462, the tab panel from 559 to 666, and Fermer and the GMP label move down from 539 to
    // 646 and 478 to 585, while the date field keeps its place.
    w->resize(800, 700);
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(683, 700));
    EXPECT_EQ(w->ListeGeneraleLB()->geometry(), QRect(44, 111, 595, 462));
    EXPECT_EQ(w->TabPanel1()->geometry(), QRect(20, 14, 643, 666));
    EXPECT_EQ(w->FermerPB()->geometry(), QRect(44, 646, 80, 20));
    EXPECT_EQ(w->GMPST()->geometry(), QRect(44, 585, 584, 20));
    EXPECT_EQ(w->DateLastGrilleEF()->geometry(), QRect(285, 69, 81, 22));
    // A height below the minimum is raised to 542.
    w->resize(683, 400);
    EXPECT_EQ(w->height(), 542);
}

TEST_F(Dashboard, EmptyFileAndTheZerosShownOrHidden)
{
    Stat_W* w = open(false);
    // With no patient, every value cell is blank and the GMP label is empty; ticking the box turns
    // each cell into "0", but the GMP label stays empty.
    EXPECT_EQ(values(w), QStringList(stats::RowCount, QString()));
    EXPECT_EQ(w->GMPST()->text(), "");

    w->ValNulCB()->setValue(true);
    EXPECT_EQ(values(w), QStringList(stats::RowCount, "0"));
    EXPECT_EQ(w->GMPST()->text(), "");
    w->ValNulCB()->setValue(false);
    EXPECT_EQ(values(w), QStringList(stats::RowCount, QString()));
}

TEST_F(Dashboard, ZerosFollowTheBoxAtOnceAndAtEveryComputation)
{
    Stat_W* w = open();
    w->ValNulCB()->setValue(true);
    // Ticking rewrites only the zeros; toggling back and forth must return exactly the hidden-zero
    // column.
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615, true)) << "non-zero values are left alone";
    w->ValNulCB()->setValue(false);
    w->ValNulCB()->setValue(true);
    w->ValNulCB()->setValue(false);
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615));

    // Ticked, a new computation writes its zeros as "0"; unticked, as empty cells.
    w->ValNulCB()->blockSignals(true);
    w->ValNulCB()->setValue(true);
    w->ValNulCB()->blockSignals(false);
    w->PushButton5()->push();
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615, true));
    w->ValNulCB()->blockSignals(true);
    w->ValNulCB()->setValue(false);
    w->ValNulCB()->blockSignals(false);
    w->PushButton5()->push();
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615));
}

TEST_F(Dashboard, ANewDateShowsOnlyAfterAfficherOrReturn)
{
    Stat_W* w = open();
    // Typing a date alone changes no figure.
    w->DateLastGrilleEF()->setText("01/08/2024");
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615));
    w->PushButton5()->push();
    const QStringList august = values(w);
    // Row 72 of 15/06/2024 held 1; patient 5 reaches 90 after that date and joins it.
    EXPECT_EQ(august[72], "2") << "patient 5 is 90 on 16/06/2024";
    EXPECT_EQ(august[59], "1") << "patient 9's evaluation of July";
    EXPECT_EQ(w->GMPST()->text(), "GMP (GIR Moyen Pondéré) : 667.273");
    // figuresDate names the date of the figures shown, not what the field holds.
    EXPECT_EQ(w->figuresDate(), "01/08/2024");

    // Return in the date field presses the default button.
    w->DateLastGrilleEF()->setText("15/06/2024");
    // Return reaches Afficher because it is the window's default button; the figures go back to
    // those of 15/06/2024.
    key(w->DateLastGrilleEF(), Qt::Key_Return);
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615));
    // Escape closes nothing.
    key(w->DateLastGrilleEF(), Qt::Key_Escape);
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(Stat_W::Instance(), w);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(Dashboard, AnUnreadableDateGivesWayToToday)
{
    Stat_W* w = open();
    // Each case first computes for August, so the fall back to today shows in the figures; the
    // cases are an impossible day, an empty field and an all-zero date.
    for (const char* typed : {"31/02/2024", "", "00/00/0000"}) {
        SCOPED_TRACE(typed);
        ui->messages.clear();
        w->DateLastGrilleEF()->setText("01/08/2024");
        w->PushButton5()->push();
        w->DateLastGrilleEF()->setText(typed);
        w->PushButton5()->push();
        // Exactly one message per bad date, then the field, the figures and figuresDate all return
        // to 15/06/2024.
        EXPECT_EQ(ui->messages, QStringList{badDate});
        EXPECT_EQ(w->DateLastGrilleEF()->text(), "15/06/2024");
        EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615));
        EXPECT_EQ(w->figuresDate(), "15/06/2024");
    }
}

TEST_F(Dashboard, AHalfTypedDateKeepsTheFocus)
{
    Stat_W* w = open(false);
    // Focus moves only inside the active window, so the test waits up to 3 s for activation and
    // stops if it does not come.
    w->activateWindow();
    ASSERT_TRUE(waitFor([w] { return QApplication::activeWindow() == w; }));
    // Partly typed dates keep the focus in the field; an empty field or a complete date lets it
    // move to the list.
    for (auto [typed, keeps] : {std::pair{"12/03/", true}, {"1", true}, {"", false}, {"12/03/2024", false}}) {
        SCOPED_TRACE(typed);
        w->DateLastGrilleEF()->setFocus(Qt::TabFocusReason);
        w->DateLastGrilleEF()->setText(typed);
        w->ListeGeneraleLB()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(),
                  keeps ? static_cast<QWidget*>(w->DateLastGrilleEF()) : w->ListeGeneraleLB());
    }
    // Leaving a half-typed field shows no message.
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(w->GMPST()->text(), "") << "nothing computed";
}

TEST_F(Dashboard, OneWindowKeptWhileOpenAndAFreshOneAfterClosing)
{
    Stat_W* w = open();
    w->DateLastGrilleEF()->setText("01/08/2024");
    w->ValNulCB()->setValue(true);
    w->MenuChoixMD()->setListIndex(1);
    w->TabPanel1()->setValue(1);
    const QStringList shown = values(w);
    // The menu action while the window is open gives back the same instance, with its typed date,
    // zero box, layout and page kept.
    EXPECT_TRUE(app->FichierStatistiques_Action());
    EXPECT_EQ(Stat_W::Instance(), w);
    EXPECT_EQ(w->DateLastGrilleEF()->text(), "01/08/2024");
    EXPECT_EQ(values(w), shown);
    EXPECT_EQ(w->MenuChoixMD()->listIndex(), 1);
    EXPECT_EQ(w->TabPanel1()->value(), 1);

    // After Fermer and closing every window, no dashboard is open, and Instance makes one back on
    // defaults: today's date, box unticked, Liste, first page and today's figures.
    w->FermerPB()->push();
    closeAllWindows();
    EXPECT_EQ(platform::Window::findOpen<Stat_W>(), nullptr);
    Stat_W* fresh = Stat_W::Instance();
    EXPECT_EQ(fresh->DateLastGrilleEF()->text(), "15/06/2024");
    EXPECT_FALSE(fresh->ValNulCB()->value());
    EXPECT_EQ(fresh->MenuChoixMD()->listIndex(), 0);
    EXPECT_EQ(fresh->TabPanel1()->value(), 0);
    EXPECT_EQ(values(fresh), cellsOf(statfixture::bands20240615));
}

// One help window, owned by the dashboard, so that a window manager keeps it above the dashboard
// without its staying above other programs. It stays until its own button or its dashboard closes
// it; the link of the next dashboard makes a new one, owned by that dashboard.
TEST_F(Dashboard, TheHelpLinkOpensOneHelpWindowOwnedByTheDashboard)
{
    Stat_W* w = open(false);
    // The window is shown and events processed so that it has a native window handle, which the
    // transient parent check needs.
    w->showWindow();
    QApplication::processEvents();
    click(w->StaticText1());
    QPointer<HelpStat_W> help = platform::Window::findOpen<HelpStat_W>();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isHidden());
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), w->windowHandle());
    // A second click finds the open help window instead of making another, and neither is modal.
    click(w->StaticText1());
    EXPECT_EQ(platform::Window::findOpen<HelpStat_W>(), help);
    EXPECT_TRUE(ui->modalWindows.isEmpty());

    // Its own button closes it alone.
    help->PushButton1()->push();
    // Closing defers the deletion; sending the posted DeferredDelete events lets the QPointer go
    // null here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull());
    EXPECT_FALSE(w->isHidden());
    click(w->StaticText1());
    help = platform::Window::findOpen<HelpStat_W>();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isHidden());

    // The dashboard closes it with itself, by each of its ways.
    const struct {
        const char* way;
        std::function<void(Stat_W*)> close;
    } ways[] = {
        {"Fermer", [](Stat_W* d) { d->FermerPB()->push(); }},
        {"the close box", [](Stat_W* d) { d->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // The first way deletes the dashboard and sets w to null, so the second way opens a new
        // dashboard and help window and checks that the new help belongs to it.
        if (!w) {
            w = Stat_W::Instance();
            QApplication::processEvents();
            click(w->StaticText1());
            help = platform::Window::findOpen<HelpStat_W>();
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->windowHandle()->transientParent(), w->windowHandle())
                << "owned by the new dashboard";
        }
        // A QPointer shows whether closing actually deleted the dashboard.
        const QPointer<Stat_W> dashboard(w);
        way.close(w);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dashboard.isNull());
        EXPECT_TRUE(help.isNull()) << "the help outlived its dashboard";
        EXPECT_EQ(platform::Window::findOpen<HelpStat_W>(), nullptr);
        w = nullptr;
    }
}

TEST_F(Dashboard, TheWholeDatabaseRowsAreShaded)
{
    Stat_W* w = open(false);
    platform::ListBox* list = w->ListeGeneraleLB();
    // No row selected or current, whose highlight would cover the shade.
    list->setListIndex(-1);
    list->setCurrentIndex(QModelIndex());
    // The viewport is grabbed once, and every cell's colour is read from that image.
    const QImage image = list->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        const QRect cell = list->visualRect(list->listModel()->index(row, column));
        // Near the right end, clear of the left-aligned text.
        const QPoint at(cell.right() - 4, cell.center().y());
        // The grab is in device pixels, so the logical point is scaled by the image's ratio; the
        // mask drops alpha to compare RGB only.
        return image.pixelColor(at * image.devicePixelRatio()).rgb() & 0xFFFFFF;
    };
    // Rows 0, 4 and 8, the whole-database rows, carry the shade in both columns; rows 9 and 12 do
    // not in the value column.
    for (int row : {0, 4, 8})
        for (int column : {0, 1}) EXPECT_EQ(colourAt(row, column), 0xD2FFF3u) << row << "," << column;
    for (int row : {9, 12}) EXPECT_NE(colourAt(row, 1), 0xD2FFF3u) << row;
}

// ---------------------------------------------------------------------------------------
// Export and copy

TEST_F(Dashboard, ExportWritesTheChosenLayoutInUtf8WithAByteOrderMarkAndOneLineEnd)
{
    Stat_W* w = open();
    const QString path = home->path() + "/export.txt";
    // The three bytes of the UTF-8 byte-order mark.
    const QByteArray bom("\xEF\xBB\xBF");
    for (int layout : {0, 1}) {
        SCOPED_TRACE(layout);
        w->MenuChoixMD()->setListIndex(layout);
        ui->chooseFile(path);
        w->ExportExcelPB()->push();
        // The file is the mark, then ExportText in UTF-8, then a single "\n".
        EXPECT_EQ(contentOf(path), bom + (w->ExportText() + "\n").toUtf8());
    }
    // One save dialog per export, each given the same type and suggested name.
    EXPECT_EQ(ui->saveDialogs, (QList<QStringList>(2, {"application/text", "TavelorExport.txt"})));
    // The file now holds the last layout written, Tableau, which begins with a tab and
    // "Répartition" ("é" is C3 A9 in UTF-8).
    EXPECT_TRUE(contentOf(path).startsWith(bom + "\tR\xC3\xA9partition"));
    w->MenuChoixMD()->setListIndex(0);
    // Liste begins with the date line and the patient total, 17, row 0 of wholeDatabase.
    EXPECT_TRUE(w->ExportText().startsWith("Date : 15/06/2024\nNombre total de patients :\t17\n"));
    EXPECT_TRUE(w->ExportText().endsWith("\n" + gmpOfToday));
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(Dashboard, TheExportNamesTheDateOfItsFigures)
{
    Stat_W* w = open();
    // A date typed without Afficher leaves the export on the date of the figures.
    w->DateLastGrilleEF()->setText("01/08/2024");
    EXPECT_TRUE(w->ExportText().startsWith("Date : 15/06/2024\n"));
    w->MenuChoixMD()->setListIndex(1);
    // Changing today after computing shows that the Tableau header takes the current day, while
    // "En date du" keeps the figures' date until Afficher recomputes.
    platform::overrideToday(QDate(2024, 6, 20));
    const QString tableau = w->ExportText();
    EXPECT_TRUE(
        tableau.startsWith("\tRépartition des patients par tranche d'âges et par GIR (Tableau édité le "
                           "20/06/2024 )\n"));
    EXPECT_TRUE(tableau.contains("\nEn date du 15/06/2024 vous aviez :\n"));
    w->PushButton5()->push();
    EXPECT_TRUE(w->ExportText().contains("\nEn date du 01/08/2024 vous aviez :\n"));
}

TEST_F(Dashboard, EmptyFileTableauHasEmptyCells)
{
    Stat_W* w = open(false);
    w->MenuChoixMD()->setListIndex(1);
    // Twenty lines on an empty file: the grilles line keeps its seven tabs with empty cells
    // between them, and the last line is empty.
    const QStringList lines = w->ExportText().split('\n');
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[4], "Nombre total de grilles GIR\t\t\t\t\t\t\t");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "");
    w->MenuChoixMD()->setListIndex(0);
    // Liste splits into 81 pieces: the date line, one line per row, and a GMP line that stays
    // empty here because no GMP is shown; each row keeps its tab before an empty value.
    const QStringList liste = w->ExportText().split('\n');
    ASSERT_EQ(liste.size(), 81);
    EXPECT_EQ(liste[3], " dont GIR 1 :\t");
    EXPECT_EQ(liste[80], "");
}

// A failed export says why, and what became of the file that stood there.
TEST_F(Dashboard, ACancelledOrFailedExportLeavesTheFileWhole)
{
    const QString kept = "L'ancien fichier est resté tel qu'il était.";
    const QString none = "Il n'y avait pas de fichier de ce nom, et aucun n'a été créé.";
    Stat_W* w = open();
    const QString path = home->path() + "/export.txt";
    ui->chooseFile(path);
    w->ExportExcelPB()->push();
    const QByteArray first = contentOf(path);

    // An empty chosen path acts as a cancelled dialog: no message and the earlier file untouched,
    // even after a display change.
    ui->chooseFile(QString());
    w->ValNulCB()->setValue(true);
    w->ExportExcelPB()->push();
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(contentOf(path), first);

    // The hook makes every file replacement fail, reported as an input-output error, while the
    // earlier export stays as it was.
    files::FileReplacement::failureHook() = [](const QString&) { return true; };
    ui->chooseFile(path);
    w->ExportExcelPB()->push();
    EXPECT_EQ(ui->messages, QStringList{"Le fichier n'a pas pu être enregistré : " + path +
                                        "\rCause : une erreur d'entrée-sortie. " + kept});
    EXPECT_EQ(contentOf(path), first);
    files::FileReplacement::failureHook() = nullptr;

    // A disk that fills after a few bytes, over the file and to a new name.
    const QString fresh = home->path() + "/fresh.txt";
    // The size limit lasts only for its scope, so the checks run with it lifted; the message ends
    // with kept or none depending on whether the target already existed.
    for (const QString& target : {path, fresh}) {
        SCOPED_TRACE(target.toStdString());
        ui->messages.clear();
        ui->chooseFile(target);
        {
            FullDisk full(100);
            ASSERT_TRUE(full.ok());
            w->ExportExcelPB()->push();
        }
        EXPECT_EQ(ui->messages, QStringList{"Le fichier n'a pas pu être enregistré : " + target +
                                            "\rCause : la taille des fichiers est limitée. " +
                                            (target == path ? kept : none)});
    }
    EXPECT_EQ(contentOf(path), first);
    EXPECT_FALSE(QFile::exists(fresh));

    ui->messages.clear();
    // A folder that does not exist gives the system's ENOENT cause and says no file was created.
    const QString nowhere = home->path() + "/missing/export.txt";
    ui->chooseFile(nowhere);
    w->ExportExcelPB()->push();
    EXPECT_EQ(ui->messages, QStringList{"Le fichier n'a pas pu être enregistré : " + nowhere +
                                        "\rCause : " + files::systemCause(ENOENT) + ". " + none});
}

// A file of the user's own in a folder where no other file can be made is written over in place,
// and only once the new content can be whole.
TEST_F(Dashboard, AnExportInAFolderTheUserMayNotWriteLeavesTheEarlierFileWholeOnAFullDisk)
{
    Stat_W* w = open();
    // The user the program runs as reaches its own database, whose place is looked at before an export.
    for (const QString& folder : {home->path(), home->documents()})
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ExeOther));
    QTemporaryDir dir;
    // The folder is readable and searchable by others but not writable, so the export cannot make
    // a new file beside the target and must write over the file in place.
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString path = dir.filePath("export.txt");
    const QByteArray earlier = QByteArray("an earlier export\n").repeated(3);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    // The file is handed to the other user so that it is theirs to write.
    ASSERT_TRUE(OrdinaryUser::give(path));
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "a full disk" : "room enough");
        ui->messages.clear();
        ui->chooseFile(path);
        {
            OrdinaryUser user;
            // The test can only change users when it has the rights to; otherwise it is skipped.
            if (!user.ok()) GTEST_SKIP() << "the tests do not run as root";
            // The full pass limits writes to 100 bytes; the room-enough pass gives 0.
            FullDisk disk(full ? 100 : 0);
            ASSERT_TRUE(disk.ok());
            w->ExportExcelPB()->push();
        }
        if (full) {
            EXPECT_EQ(ui->messages, QStringList{"Le fichier n'a pas pu être enregistré : " + path +
                                                "\rCause : la taille des fichiers est limitée. L'ancien "
                                                "fichier est resté tel qu'il était."});
            // On the full disk, the earlier content must survive whole, since in place there is no
            // second file to fall back on.
            EXPECT_EQ(contentOf(path), earlier) << "byte for byte";
        } else {
            EXPECT_TRUE(ui->messages.isEmpty());
            EXPECT_TRUE(contentOf(path).startsWith("\xEF\xBB\xBF"));
        }
    }
}

// Every name of the patient file is refused alike (see the KeptFile tests), and so is the
// preferences file; so is what is no regular file. Each is refused for what it is.
TEST_F(Dashboard, AnExportNeverWritesOverTheOpenPatientFileNorOverWhatIsNoRegularFile)
{
    Stat_W* w = open();
    const QString database = app->databaseFilePath();
    const QString pipe = home->path() + "/pipe.txt";
    // A named pipe, which the export must refuse rather than open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const struct {
        const char* what;
        QString path;
        QString problem;
    } cases[] = {
        // A change under way: SQLite's journal exists.
        {"its journal, while it exists", database + "-journal", "appartient à la base des patients ouverte"},
        {"a pipe", pipe, "n'est pas un fichier ordinaire mais un périphérique, un tube ou un dossier"},
        {"the preferences file", home->preferencesFile(), "est le fichier des préférences de Tavelor Pro"},
        {"a loop of links", home->path() + "/loop.txt",
         "passe par des liens symboliques qui tournent en boucle"},
        {"a name too long", home->path() + "/" + QString(300, 'n') + ".txt",
         "a un nom ou un chemin trop long pour le système"},
    };
    // Two links that point at each other, so resolving either never ends.
    ASSERT_TRUE(QFile::link(home->path() + "/loop.txt", home->path() + "/round.txt"));
    ASSERT_TRUE(QFile::link(home->path() + "/round.txt", home->path() + "/loop.txt"));
    const QByteArray settings = contentOf(home->preferencesFile());
    // An update without commit leaves a transaction open, which is what makes SQLite's journal
    // exist for the first case.
    ASSERT_TRUE(app->BaseAG->execute("update Patients set Nom = 'CHANGED' where IDPat = 1"));
    ASSERT_TRUE(QFile::exists(database + "-journal"));
    // Snapshots of the database and the journal, compared after each refused export.
    const QByteArray before = contentOf(database);
    const QByteArray journal = contentOf(database + "-journal");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        ui->chooseFile(c.path);
        w->ExportExcelPB()->push();
        // Each refusal names the file and what it is, and nothing is written to any of them.
        EXPECT_EQ(ui->messages, QStringList{"Le fichier « " + c.path + " » " + c.problem +
                                            " : rien n'y a été écrit. Choisissez un autre fichier."});
        EXPECT_EQ(contentOf(database), before) << "byte for byte";
        EXPECT_EQ(contentOf(database + "-journal"), journal);
        EXPECT_EQ(contentOf(home->preferencesFile()), settings);
    }
    // Rolling back ends the transaction and removes the journal, showing that the refused exports
    // left the database usable.
    app->BaseAG->rollback();
    EXPECT_FALSE(QFile::exists(database + "-journal"));
    // A second lock on the database is refused, so the app still holds its own.
    files::FileLock second;
    EXPECT_EQ(second.take(database), files::FileLock::Outcome::HeldByOther) << "still locked";
    struct stat status {};
    // lstat does not follow links, so this checks that the pipe itself was neither replaced nor
    // written.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // The file still works.
    EXPECT_TRUE(app->BaseAG->execute("update Patients set Nom = 'CHANGED' where IDPat = 1"));
    EXPECT_TRUE(app->BaseAG->commit());
    EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 17);

    // A file beside it is written as usual.
    ui->messages.clear();
    // Only the exact names are refused; a sibling named after the database is written as any other
    // file.
    ui->chooseFile(database + ".txt");
    w->ExportExcelPB()->push();
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(contentOf(database + ".txt").startsWith("\xEF\xBB\xBF"));
}

TEST_F(Dashboard, TheClipboardTakesTheTextWithoutTheFinalLineEnd)
{
    Stat_W* w = open();
    const QString path = home->path() + "/export.txt";
    w->MenuChoixMD()->setListIndex(1);
    // Tableau is copied while the file is written in Liste, so clipboard and file must differ.
    w->CopyPB()->push();
    const QString copied = QApplication::clipboard()->text();
    w->MenuChoixMD()->setListIndex(0);
    ui->chooseFile(path);
    w->ExportExcelPB()->push();
    EXPECT_NE(copied, QString::fromUtf8(contentOf(path)).chopped(1)) << "two layouts, two texts";
    w->CopyPB()->push();
    // The file's byte-order mark is for spreadsheets; the clipboard holds the text alone.
    ASSERT_TRUE(contentOf(path).startsWith("\xEF\xBB\xBF"));
    // With the three mark bytes removed from the file, the clipboard plus one "\n" is the file's
    // text.
    EXPECT_EQ(QApplication::clipboard()->text() + "\n", QString::fromUtf8(contentOf(path).mid(3)));
    EXPECT_FALSE(QApplication::clipboard()->text().startsWith(QChar(0xFEFF)));
    EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615)) << "neither changes the window";
    EXPECT_TRUE(ui->messages.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Failures

// A query that fails (another program holds the file past the wait, an input/output error, the file's
// attributes unreadable for a moment) says which figure failed and why, and which figures the window
// still shows; the program goes on, the file is asked nothing more and stays as it was.
TEST_F(Dashboard, AFailedQuerySaysWhyAndWhichFiguresStayAndTheProgramGoesOn)
{
    const QString err = QStringLiteral("Stats : Impossible d'interroger la base de données, err ");
    const QString bands = QStringLiteral(
        "Stats : Impossible d'interroger la base de données pour la répartition par tranche d'âges");
    const QString kept = QStringLiteral("Les chiffres affichés restent ceux du 15/06/2024.");
    const QString none = QStringLiteral("Aucun chiffre n'est affiché.");
    struct Case {
        // The statement that fails first; the figures asked for, at the window's opening or by "Afficher".
        const char* sqlPart;
        bool opening;
        QString what;
    };
    const Case cases[] = {
        {"", true, err + "0"},
        {"GROUP BY band", true, bands},
        {"FROM Grilles", false, err + "1"},
        {"DateNaissance = ''", false, err + "8"},
        {"GROUP BY band", false, bands},
    };
    // Each failure kind is tried on a fresh app, on a share or a local disk as that failure needs,
    // with the file filled again.
    for (const databasefailures::Failure& failure : databasefailures::failures()) {
        // Started anew on the file system the failure needs.
        databasefailures::onAShare(failure.share);
        freshStart();
        ASSERT_TRUE(startApp());
        ASSERT_TRUE(statfixture::fill(*app->BaseAG));
        const QString database = home->databaseFile();
        const QByteArray before = contentOf(database);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.sqlPart) + (c.opening ? " at the opening, " : " by Afficher, ") +
                         failure.what);
            ui->messages.clear();
            Stat_W* w = nullptr;
            // For the Afficher cases, the window first shows good 15/06/2024 figures and then gets
            // a new date, so a failed recomputation must leave those figures.
            if (!c.opening) {
                w = open(false);
                ASSERT_EQ(values(w), cellsOf(statfixture::bands20240615));
                w->DateLastGrilleEF()->setText("01/08/2024");
            }
            {
                // The failure applies only within this scope, from the first statement containing
                // sqlPart.
                databasefailures::FailingFrom failing(*app->BaseAG, failure, QString::fromLatin1(c.sqlPart));
                if (c.opening)
                    w = open(false);
                else
                    w->PushButton5()->push();
                EXPECT_TRUE(failing.ok());
                // Only one attempt is counted: after the first failure, no further query reaches
                // the file.
                EXPECT_EQ(failing.tried(), 1) << "the file is asked nothing more once it failed";
            }
            EXPECT_EQ(ui->messages,
                      QStringList{c.what + "\rCause : " + failure.cause + ". " + (c.opening ? none : kept)});
            EXPECT_EQ(ui->quitRequests, 0);
            if (c.opening) {
                EXPECT_EQ(values(w), QStringList(stats::RowCount, QString()));
                EXPECT_EQ(w->figuresDate(), "");
            } else {
                EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615)) << "the figures of one date stay";
                EXPECT_EQ(w->GMPST()->text(), gmpOfToday);
                EXPECT_EQ(w->figuresDate(), "15/06/2024");
            }
            EXPECT_FALSE(w->isHidden());
            // No transaction is left open, and the file's bytes are unchanged.
            EXPECT_FALSE(app->BaseAG->inTransaction());
            EXPECT_EQ(contentOf(database), before);
            // Each case closes its window so the next opens a new one.
            w->FermerPB()->push();
            closeAllWindows();
        }
    }
}

// The figures handed on must still be those of the file: a look at it that fails exports and copies
// nothing, and says why; the figures stay, to be exported once the file answers.
TEST_F(Dashboard, AnExportWhoseLookAtTheFileFailsSaysWhyAndHandsNothingOn)
{
    // On a local disk, and on a share whose server stops answering.
    for (const bool share : {false, true}) {
        const auto& all = databasefailures::failures();
        // The Unreadable failure for this file system; the test stops if failures() has none.
        const auto failure = std::find_if(all.begin(), all.end(), [share](const auto& f) {
            return f.way == databasefailures::Way::Unreadable && f.share == share;
        });
        ASSERT_NE(failure, all.end());
        SCOPED_TRACE(failure->what);
        databasefailures::onAShare(share);
        freshStart();
        ASSERT_TRUE(startApp());
        Stat_W* w = open();
        const QString path = home->path() + "/export.txt";
        QApplication::clipboard()->setText("kept");
        {
            // While the failure lasts, both export and copy stop before asking for a file or
            // touching the clipboard.
            databasefailures::FailingFrom failing(*app->BaseAG, *failure);
            failing.now();
            w->ExportExcelPB()->push();
            w->CopyPB()->push();
        }
        // One message each, export first, both giving the failure's cause.
        EXPECT_EQ(ui->messages,
                  (QStringList{"Les chiffres n'ont pas été exportés\rCause : " + failure->cause + ".",
                               "Les chiffres n'ont pas été mis dans le presse-papier\rCause : " +
                                   failure->cause + "."}));
        EXPECT_TRUE(ui->saveDialogs.isEmpty()) << "no file is asked for";
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(QApplication::clipboard()->text(), "kept");
        EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615));

        // Once the scope ends, the same window exports normally with the figures it kept.
        ui->messages.clear();
        ui->chooseFile(path);
        w->ExportExcelPB()->push();
        EXPECT_TRUE(ui->messages.isEmpty());
        EXPECT_TRUE(contentOf(path).startsWith("\xEF\xBB\xBF"));
        closeAllWindows();
    }
}

TEST_F(Dashboard, AWindowWhoseCountsFailedAtOpeningShowsAndExportsNoFigure)
{
    const QString nothing =
        QStringLiteral("Aucun chiffre à exporter : les statistiques n'ont pas encore été calculées.");
    // The file is filled once; each pass opens a new window on it.
    ASSERT_TRUE(statfixture::fill(*app->BaseAG));
    for (const char* sqlPart : {"SELECT count(*) FROM Patients", "GROUP BY band"}) {
        SCOPED_TRACE(sqlPart);
        ui->messages.clear();
        const QString part = QString::fromLatin1(sqlPart);
        // The hook fails only statements containing the part, so the window opens with exactly one
        // message and the program goes on.
        app->BaseAG->failureHook = [part](const QString& sql) { return sql.contains(part) ? 1 : 0; };
        Stat_W* w = open(false);
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->quitRequests, 0);
        app->BaseAG->failureHook = nullptr;

        // Figures never computed stay blank even with zeros shown.
        w->ValNulCB()->setValue(true);
        EXPECT_EQ(values(w), QStringList(stats::RowCount, QString())) << "no zero is invented";

        const QString path = home->path() + "/export.txt";
        w->ExportExcelPB()->push();
        QApplication::clipboard()->setText("kept");
        w->CopyPB()->push();
        // mid(1) skips the opening failure; export and copy then each say there is nothing to hand
        // on, with no dialog and the clipboard kept.
        EXPECT_EQ(ui->messages.mid(1), (QStringList{nothing, nothing}));
        EXPECT_TRUE(ui->saveDialogs.isEmpty()) << "no file is asked for";
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(QApplication::clipboard()->text(), "kept");

        // Once computed, the figures are there to show and export.
        w->PushButton5()->push();
        EXPECT_EQ(values(w), cellsOf(statfixture::bands20240615, true));
        ui->chooseFile(path);
        w->ExportExcelPB()->push();
        EXPECT_TRUE(
            contentOf(path).startsWith("\xEF\xBB\xBF"
                                       "Date : 15/06/2024\n"));
        // The successful export adds no message to the three already recorded.
        EXPECT_EQ(ui->messages.size(), 3);
        w->FermerPB()->push();
        closeAllWindows();
        // The export file and recorded dialogs are cleared so the next pass's checks start empty.
        QFile::remove(path);
        ui->saveDialogs.clear();
    }
}

}  // namespace
