#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <map>

#include "AlerteTestHelpers.h"
#include "app/MenuBar1.h"
#include "app/TestKeys.h"
#include "coherence/Alerte1_W.h"
#include "coherence/Alerte2_W.h"
#include "coherence/Alerte3_W.h"
#include "coherence/Alerte4_W.h"
#include "coherence/CoherenceRules.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "stats/Stat_W.h"
#include "support/AppFixture.h"
#include "support/ModalAnswerer.h"
#include "support/RealUi.h"

namespace {

const QString kSentence = coherence::underEstimationText();
const QString kQuestion = coherence::indoorMovingQuestionText();
const QString kNoIncoherence = QStringLiteral("Il n'y a aucune incohérence évidente dans cette évaluation.");

bool anyAlerteOpen()
{
    return platform::Window::findOpen<Alerte1_W>() || platform::Window::findOpen<Alerte2_W>() ||
           platform::Window::findOpen<Alerte3_W>() || platform::Window::findOpen<Alerte4_W>();
}

class CoherenceCheck : public AppFixture {
protected:
    CoherenceCheck()
    {
        w = Window1::Instance();
        w->show();
        QApplication::processEvents();
    }

    // Codes a row by clicks: A by "Aucun adverbe ne pose pb", B by one adverb, C by "NE FAIT PAS".
    void codeRow(int r, char level)
    {
        if (level == 'A') click(w->aucunpbcb(r));
        if (level == 'B') click(w->spontanementcb(r));
        if (level == 'C') click(w->nefaitpascb(r));
    }

    // Codes every row of the variables at A but those given, each row of a variable at its level.
    void codeVariables(const std::map<int, char>& changed)
    {
        for (int v = 0; v < grid::kVariableCount; ++v) {
            const char level = changed.count(v) ? changed.at(v) : 'A';
            const grid::VariableRows& rows = grid::kVariables[v];
            for (int r = rows.firstRow; r < rows.firstRow + rows.rowCount; ++r) codeRow(r, level);
        }
        for (auto [v, level] : changed) ASSERT_EQ(w->nivo2ST(v)->text(), QString(QChar(level))) << v;
    }

    // Recodes the window in place: each variable at its level in `changed`, the others at `rest`.
    // A row starts again from "Aucun adverbe ne pose pb", which clears its other boxes.
    void recode(const std::map<int, char>& changed, char rest)
    {
        for (int v = 0; v < grid::kVariableCount; ++v) {
            const char level = changed.count(v) ? changed.at(v) : rest;
            const grid::VariableRows& rows = grid::kVariables[v];
            for (int r = rows.firstRow; r < rows.firstRow + rows.rowCount; ++r) {
                if (!w->aucunpbcb(r)->value()) click(w->aucunpbcb(r));
                if (level != 'A') codeRow(r, level);
            }
            ASSERT_EQ(w->nivo2ST(v)->text(), QString(QChar(level))) << v;
        }
    }

    QString levels() const
    {
        QString s;
        for (int v = 0; v < grid::kVariableCount; ++v) s += w->nivo2ST(v)->text();
        return s + "/" + w->GIRST()->text();
    }

    void check()
    {
        ASSERT_FALSE(w->VerifCodagePB()->isHidden());
        click(w->VerifCodagePB());
        QApplication::processEvents();
    }

    Window1* w = nullptr;
};

TEST_F(CoherenceCheck, RulesOneTwoAndThreeShowInTurnAndASecondRunShowsTheSame)
{
    codeVariables({{15, 'C'}, {16, 'C'}});
    const QString before = levels();
    const QString letters = "0A 1A 2A 3A 4A 6A 7A 10A 13A 14A 15C 16C";

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QStringList order;
        ui->onModal([&](QWidget* window) {
            order << window->metaObject()->className();
            EXPECT_FALSE(platform::Window::findOpen<Alerte2_W>());
            auto* a = qobject_cast<Alerte1_W*>(window);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->StaticText2()->text().isEmpty());
            if (run == 0) shoot(window);
            click(a->PushButton1());
        });
        ui->onModal([&](QWidget* window) {
            order << window->metaObject()->className();
            EXPECT_FALSE(platform::Window::findOpen<Alerte1_W>());
            EXPECT_FALSE(platform::Window::findOpen<Alerte3_W>());
            const Shown s = readAlerte(window);
            EXPECT_EQ(s.bold, "1 2 3 4 6 15 16");
            EXPECT_EQ(s.red, "1 2 3 4 6 15 16");
            EXPECT_EQ(s.letters, "0A 1A 2A 3A 4A 6A 15C 16C");
            EXPECT_EQ(s.lines, (QStringList{kSentence, kQuestion}));
            if (run == 0) shoot(window);
            pressReturn(window);
        });
        ui->onModal([&](QWidget* window) {
            order << window->metaObject()->className();
            EXPECT_FALSE(platform::Window::findOpen<Alerte2_W>());
            const Shown s = readAlerte(window);
            // Orientation and Cohérence bold over white squares; the four activities marked.
            EXPECT_EQ(s.bold, "7 10 13 14 15 16");
            EXPECT_EQ(s.red, "7 10 13 14");
            EXPECT_EQ(s.letters, letters);
            EXPECT_EQ(s.lines,
                      QStringList{QStringLiteral(
                          "Par ailleurs, le codage C de cohérence ou d'orientation est peu compatible "
                          "des déplacements extérieurs, gestion, achats ou suivi du traitement codés A.")});
            if (run == 0) shoot(window);
            window->close();  // the close box
        });
        check();
        EXPECT_EQ(order, (QStringList{"Alerte1_W", "Alerte2_W", "Alerte3_W"}));
        EXPECT_TRUE(ui->messages.isEmpty());
        EXPECT_FALSE(anyAlerteOpen());  // the fourth was made and closed unseen
        ui->expectAllUsed();
    }
    EXPECT_EQ(levels(), before);
    EXPECT_EQ(App::Instance()->IDGrilleEnCours, 0);
}

TEST_F(CoherenceCheck, RuleFourShowsItsMarksAndFermerEndsTheCheck)
{
    codeVariables({{2, 'B'}, {4, 'B'}, {3, 'B'}, {6, 'C'}});
    ui->onModal([&](QWidget* window) {
        const Shown s = readAlerte(window);
        EXPECT_EQ(s.window, "Alerte4_W");
        EXPECT_EQ(s.bold, "0 1 2 3 4 6 15 16");
        EXPECT_EQ(s.red, "0 1 15 16");
        EXPECT_EQ(s.letters, "0A 1A 2B 3B 4B 6C 15A 16A");
        shoot(window);
        auto* a = qobject_cast<Alerte4_W*>(window);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->PushButton1()->text(), "Fermer");
        click(a->PushButton1());
        EXPECT_FALSE(platform::Window::findOpen<Alerte4_W>());
    });
    check();
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(anyAlerteOpen());
}

TEST_F(CoherenceCheck, NothingIncoherentShowsTheMessageAlone)
{
    codeVariables({});
    check();
    EXPECT_EQ(ui->messages, QStringList{kNoIncoherence});
    EXPECT_TRUE(ui->modalWindows.isEmpty());
    EXPECT_FALSE(anyAlerteOpen());
}

TEST_F(CoherenceCheck, AWindowClosedUnseenLeavesNothingForTheNextRun)
{
    // Transferts at C marks the second window, which then has nothing to show.
    codeVariables({{0, 'C'}, {2, 'B'}, {3, 'B'}, {4, 'B'}});
    check();
    EXPECT_EQ(ui->messages, QStringList{kNoIncoherence});
    EXPECT_TRUE(ui->modalWindows.isEmpty());
    EXPECT_FALSE(anyAlerteOpen());

    // Now Déplacements intérieurs at C and Transferts at A: Transferts must come back plain.
    codeRow(0, 'A');
    codeRow(1, 'C');
    for (int r = 2; r < 6; ++r) codeRow(r, 'A');
    ui->onModal([&](QWidget* window) {
        const Shown s = readAlerte(window);
        EXPECT_EQ(s.window, "Alerte2_W");
        EXPECT_EQ(s.bold, "1 2 3 6");
        EXPECT_EQ(s.red, "1 2 3 6");
        EXPECT_EQ(s.letters, "0A 1C 2A 3A 4B 6A 15A 16A");
        // Only the first line is written; the second keeps its question.
        EXPECT_EQ(s.lines, (QStringList{kSentence, kQuestion}));
        click(qobject_cast<Alerte2_W*>(window)->PushButton1());
    });
    check();
    EXPECT_EQ(ui->messages.size(), 1);
}

TEST_F(CoherenceCheck, TheSecondTestAloneWritesTheQuestionOnBothLines)
{
    // Rule 1 holds: the first window, then the second with Cohérence and Déplacements intérieurs.
    codeVariables(
        {{16, 'C'}, {15, 'B'}, {2, 'B'}, {3, 'B'}, {4, 'B'}, {7, 'B'}, {10, 'B'}, {13, 'B'}, {14, 'B'}});
    ui->onModal([&](QWidget* window) {
        EXPECT_STREQ(window->metaObject()->className(), "Alerte1_W");
        pressReturn(window);
    });
    ui->onModal([&](QWidget* window) {
        const Shown s = readAlerte(window);
        EXPECT_EQ(s.window, "Alerte2_W");
        EXPECT_EQ(s.bold, "1 16");
        EXPECT_EQ(s.red, "1 16");
        EXPECT_EQ(s.lines, (QStringList{kQuestion, kQuestion}));
        window->close();
    });
    check();
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(anyAlerteOpen());
}

// The menu shortcuts reach every window of the program, the alerts included; while an alert
// shows they run nothing: no dashboard over it, no patient-file window to close the evaluation
// window under the check, which goes on reading the letters of the window it started from.
TEST_F(CoherenceCheck, NoMenuCommandRunsBehindAnAlert)
{
    App::InstallMenuBar();
    ASSERT_TRUE(startApp());
    // Shown again now that the menu bar exists, so that it takes the shortcuts as at start-up.
    w->hide();
    w->show();
    ASSERT_FALSE(platform::Window::findOpen<RechercheW>());
    codeVariables({{15, 'C'}, {16, 'C'}});
    const QPointer<Window1> evaluation(w);

    QStringList shown;
    const auto typeCommands = [&](QWidget* window) {
        ASSERT_TRUE(activate(window));
        for (Qt::Key key : {Qt::Key_S, Qt::Key_G, Qt::Key_W, Qt::Key_Q})
            typeKey(window, key, Qt::ControlModifier);
        EXPECT_FALSE(platform::Window::findOpen<Stat_W>());
        EXPECT_FALSE(platform::Window::findOpen<RechercheW>());
        EXPECT_EQ(platform::Window::findOpen<Window1>(), w);
        EXPECT_FALSE(window->isHidden()) << "Fermer la fenêtre closed the alert";
        EXPECT_EQ(ui->quitRequests, 0);
    };
    const auto seen = [&](QWidget* window) {
        shown << readAlerte(window).letters;
        // Owned by the evaluation window, so a window manager keeps it in front of it.
        EXPECT_EQ(ui->modalOwners.last(), w);
    };
    ui->onModal([&](QWidget* window) {
        seen(window);
        typeCommands(window);
        click(qobject_cast<Alerte1_W*>(window)->PushButton1());
    });
    ui->onModal([&](QWidget* window) {
        seen(window);
        typeCommands(window);
        pressReturn(window);
    });
    ui->onModal([&](QWidget* window) {
        seen(window);
        window->close();
    });
    check();
    ASSERT_TRUE(evaluation);
    EXPECT_EQ(shown,
              (QStringList{"", "0A 1A 2A 3A 4A 6A 15C 16C", "0A 1A 2A 3A 4A 6A 7A 10A 13A 14A 15C 16C"}));
    EXPECT_FALSE(anyAlerteOpen());

    // The evaluation window keeps the menu commands once the check is over.
    ASSERT_TRUE(activate(w));
    typeKey(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(platform::Window::findOpen<Stat_W>());
}

}  // namespace

namespace {

// One check in a table of checks run one after the other in the same evaluation window.
struct CheckRun {
    std::map<int, char> changed;
    char rest;
    // What shows, in order: an alert window as readAlerte reads it (window, bold, red, letters),
    // or the message.
    QStringList seen;
};

QString alerte(const char* window, const char* bold, const char* red, const char* letters)
{
    return QStringLiteral("%1 | %2 | %3 | %4").arg(window, bold, red, letters);
}

}  // namespace

// Through the real Ui, with real windows: an alert window that a check closes unseen is destroyed
// all the same, so that the next check in the same window makes a new one with its own marks and
// letters. Each modal window is answered as the user would: its button, its close box, "OK".
TEST_F(CoherenceCheck, EachCheckInTheSameWindowMakesNewAlertWindows)
{
    const QString message = QStringLiteral("message");
    const struct {
        const char* what;
        std::vector<CheckRun> runs;
    } cases[] = {
        {"the second window closed unseen between two shown",
         {{{{0, 'C'}, {1, 'C'}},
           'A',
           {alerte("Alerte2_W", "0 1 2 3 4 6", "0 1 2 3 4 6", "0C 1C 2A 3A 4A 6A 15A 16A")}},
          {{{0, 'C'}, {2, 'A'}}, 'B', {message}},
          {{{15, 'C'}, {1, 'A'}, {0, 'A'}},
           'B',
           {alerte("Alerte1_W", "", "", ""),
            alerte("Alerte2_W", "1 15", "1 15", "0A 1A 2B 3B 4B 6B 15C 16B")}}}},
        {"the fourth window closed unseen, then shown",
         {{{{2, 'B'}, {3, 'B'}, {4, 'B'}, {6, 'B'}}, 'A', {message}},
          {{{2, 'B'}, {3, 'B'}, {4, 'B'}, {6, 'C'}},
           'A',
           {alerte("Alerte4_W", "0 1 2 3 4 6 15 16", "0 1 15 16", "0A 1A 2B 3B 4B 6C 15A 16A")}}}},
        {"the fourth window shown, closed unseen, shown",
         {{{{2, 'C'}, {4, 'C'}},
           'A',
           {alerte("Alerte4_W", "0 1 2 4 15 16", "0 1 15 16", "0A 1A 2C 3A 4C 6A 15A 16A")}},
          {{{2, 'B'}, {3, 'B'}, {4, 'B'}, {6, 'B'}}, 'A', {message}},
          {{{2, 'B'}, {3, 'B'}, {4, 'B'}, {6, 'C'}},
           'A',
           {alerte("Alerte4_W", "0 1 2 3 4 6 15 16", "0 1 15 16", "0A 1A 2B 3B 4B 6C 15A 16A")}}}},
    };

    RealUi real;
    QStringList seen;
    bool closeBox = false;
    ModalAnswerer<> answerer([&](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            seen << (box->text() == kNoIncoherence ? message : box->text());
            box->accept();
        } else if (auto* a = qobject_cast<AlerteWindow*>(shown)) {
            const Shown s = readAlerte(a);
            seen << alerte(qPrintable(s.window), qPrintable(s.bold), qPrintable(s.red),
                           qPrintable(s.letters));
            // Both ways the user closes an alert window, in turn.
            closeBox = !closeBox;
            if (closeBox)
                a->close();
            else
                click(a->PushButton1());
        }
    });

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < c.runs.size(); ++i) {
            SCOPED_TRACE(i);
            const CheckRun& run = c.runs[i];
            recode(run.changed, run.rest);
            seen.clear();
            check();
            EXPECT_EQ(seen, run.seen);
            EXPECT_FALSE(anyAlerteOpen());
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(w->findChildren<AlerteWindow*>().isEmpty()) << "an alert window outlives its check";
        }
    }
}
