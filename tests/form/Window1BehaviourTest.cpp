#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <functional>

#include "app/Constants.h"
#include "app/HelpFlottant_W.h"
#include "app/Help_W.h"
#include "app/Pictures.h"
#include "form/AideTexts.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "support/AppFixture.h"
#include "support/Mouse.h"

namespace {

void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A key typed where the keyboard focus is.
void type(int key, const QString& text = QString())
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no focus";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void typeText(const QString& text)
{
    for (QChar c : text) type(0, QString(c));
}

// What a click into a field does to the focus (a synthetic press moves no focus).
void clickInto(QWidget* field)
{
    field->setFocus(Qt::MouseFocusReason);
    click(field);
}

QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? platform::control::name(w) : QStringLiteral("(none)");
}

// The pointer moved onto the middle of a control: the platform raises the enter events itself.
void hover(QWidget* control)
{
    QCursor::setPos(control->mapToGlobal(control->rect().center()));
    QApplication::processEvents();
}

// Somewhere on the screen away from every window of the test.
void hoverNowhere()
{
    QCursor::setPos(QPoint(5000, 5000));
    QApplication::processEvents();
}

HelpFlottant_W* openGuide() { return platform::Window::findOpen<HelpFlottant_W>(); }

class Window1Behaviour : public AppFixture {
protected:
    // The window shown and active, as the patient-file window leaves it: focus events are real.
    Window1* shown()
    {
        Window1* w = Window1::Instance();
        w->move(0, 0);
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        return w;
    }

    ~Window1Behaviour() override { hoverNowhere(); }
};

}  // namespace

// ---- Guide texts ---------------------------------------------------------------------------------

// The window holds its texts from its creation, before anyone shows it, and every window the same.
TEST_F(Window1Behaviour, TheGuideTextsAreThereAsSoonAsTheWindowIsMade)
{
    Window1* w = Window1::Instance();
    ASSERT_TRUE(w->isHidden());
    const std::array<QString, 17> expected = buildAideString();
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(w->AideString[k].startsWith(QString::number(k + 1) + QStringLiteral(". ")));
        EXPECT_EQ(w->AideString[k], expected[k]);
    }
    w->close();
    flushDeletes();
    EXPECT_EQ(Window1::Instance()->AideString, expected);
}

// ---- Identity fields -----------------------------------------------------------------------------

// Leaving a name field by the keyboard or the mouse puts its case right; the address and the file
// number are typed as they are kept.
TEST_F(Window1Behaviour, NamesTakeTheirCaseWhenTheirFieldIsLeft)
{
    Window1* w = shown();
    const struct {
        platform::TextField* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {w->NomEF(), " de la tour", " DE LA TOUR"},
        {w->NomEF(), "éloïse", "ÉLOÏSE"},
        {w->PrenomEF(), "jean-pierre ", "Jean-Pierre "},
        {w->EvaluateurEF(), "dr martin", "Dr Martin"},
        {w->AdresseEF(), "3 rue des lilas", "3 rue des lilas"},
        {w->DossierEF(), "a-12", "a-12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.field->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.field);
        c.field->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.typed)) << "nothing changes while typing";
        type(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), c.field);
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown));
    }

    // A click elsewhere leaves the field as well.
    w->NomEF()->setFocus(Qt::OtherFocusReason);
    w->NomEF()->setText("dupont");
    clickInto(w->AdresseEF());
    EXPECT_EQ(focusName(), "AdresseEF");
    EXPECT_EQ(w->NomEF()->text(), "DUPONT");
    EXPECT_TRUE(ui->messages.isEmpty());
}

// A date of birth neither empty nor complete keeps the focus, silently and unchanged, whichever way
// the user tries to leave it; a complete one (real date or not) and an empty one let it go.
TEST_F(Window1Behaviour, AnIncompleteDateOfBirthKeepsTheFocus)
{
    platform::overrideToday(QDate(2024, 6, 15));
    Window1* w = shown();
    w->AgeEF()->setText("77");
    const struct {
        const char* text;
        bool keeps;
    } cases[] = {
        {"1", true}, {"12/03/19", true}, {"12/03/195", true}, {"", false}, {"31/02/2009", false},
    };
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Tab", [] { type(Qt::Key_Tab); }},
        {"Backtab", [] { type(Qt::Key_Backtab); }},
        {"click", [w] { clickInto(w->NomEF()); }},
    };
    for (const auto& c : cases) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.text) + " by " + way.how);
            w->DateNaissanceEF()->setFocus(Qt::OtherFocusReason);
            w->DateNaissanceEF()->setText(c.text);
            // The mask's separators stand in a partly typed date: "1" reads "1//".
            const QString typed = w->DateNaissanceEF()->text();
            way.leave();
            EXPECT_EQ(QApplication::focusWidget() == w->DateNaissanceEF(), c.keeps);
            EXPECT_EQ(w->DateNaissanceEF()->text(), typed);
            EXPECT_EQ(w->AgeEF()->text(), "77") << "no age from an incomplete or unreal date";
        }
    }
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->questions.isEmpty());
}

// Entering the age field works the age out from the date of birth at today's date; without a date
// that gives a sound age, a typed age stays.
TEST_F(Window1Behaviour, EnteringTheAgeFieldWorksTheAgeOutFromTheDateOfBirth)
{
    platform::overrideToday(QDate(2023, 3, 1));
    Window1* w = shown();
    const struct {
        const char* birth;
        const char* age;  // after entering the field that held "55"
    } cases[] = {
        {"01/03/1940", "83"},  // the birthday itself
        {"02/03/1940", "82"},  // the day after today
        {"29/02/1944", "79"},  // reached on 1 March in a common year
        {"01/03/2023", "0"},   // born today
        {"", "55"},            // an ordinary field
        {"02/03/2023", "55"},  // tomorrow
        {"31/02/2009", "55"},  // no such day
        {"12/13/1950", "55"},  // no such month
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birth);
        w->DateNaissanceEF()->setFocus(Qt::OtherFocusReason);
        w->DateNaissanceEF()->setText(c.birth);
        w->AgeEF()->setText("55");
        type(Qt::Key_Tab);
        ASSERT_EQ(focusName(), "AgeEF");
        EXPECT_EQ(w->AgeEF()->text(), c.age);
    }

    // An age typed after entering stays until the field is entered again, by Tab or by a click.
    w->DateNaissanceEF()->setFocus(Qt::OtherFocusReason);
    w->DateNaissanceEF()->setText("15/08/1930");
    type(Qt::Key_Tab);
    EXPECT_EQ(w->AgeEF()->text(), "92");
    typeText("1");
    EXPECT_EQ(w->AgeEF()->text(), "1");
    w->NomEF()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(w->AgeEF()->text(), "1");
    clickInto(w->AgeEF());
    EXPECT_EQ(w->AgeEF()->text(), "92");
}

// Entered by the keyboard, the age field and the dates have what they hold replaced by the digits
// typed; entered by a click, the digits typed follow those that stand.
TEST_F(Window1Behaviour, DigitsTypedIntoAFilledFieldEnteredByTheKeyboardReplaceItsText)
{
    platform::overrideToday(QDate(2023, 3, 1));
    Window1* w = shown();
    const struct {
        const char* what;
        platform::TextField* from;
        int key;
        platform::TextField* field;
        const char* birth;
        const char* held;
        const char* typed;
        const char* text;
    } cases[] = {
        {"age, Tab", w->DateNaissanceEF(), Qt::Key_Tab, w->AgeEF(), "", "75", "9", "9"},
        {"age, Backtab", w->DateEvalEF(), Qt::Key_Backtab, w->AgeEF(), "", "75", "9", "9"},
        {"age worked out on entry, Tab", w->DateNaissanceEF(), Qt::Key_Tab, w->AgeEF(), "15/08/1936", "",
         "85", "85"},
        {"age, a click", nullptr, 0, w->AgeEF(), "", "75", "9", "759"},
        {"date of birth, Backtab", w->AgeEF(), Qt::Key_Backtab, w->DateNaissanceEF(), "02/03/1940", "",
         "15081936", "15/08/1936"},
        {"date of evaluation, Tab", w->AgeEF(), Qt::Key_Tab, w->DateEvalEF(), "", "75", "010223", "01/02/23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w->NomEF()->setFocus(Qt::OtherFocusReason);
        w->DateNaissanceEF()->setText(c.birth);
        w->AgeEF()->setText(c.held);
        w->DateEvalEF()->setText("14/02/2023");
        if (c.from) {
            c.from->setFocus(Qt::OtherFocusReason);
            type(c.key);
        } else {
            clickInto(c.field);
        }
        ASSERT_EQ(QApplication::focusWidget(), c.field);
        typeText(c.typed);
        EXPECT_EQ(c.field->text().toStdString(), c.text);
    }
}

// The date fields take digits alone, and an empty one reads as the empty text, not its separators.
TEST_F(Window1Behaviour, DateFieldsTakeDigitsOnlyAndReadEmptyWhenEmpty)
{
    Window1* w = shown();
    for (platform::TextField* f : {w->DateNaissanceEF(), w->DateEvalEF()}) {
        SCOPED_TRACE(platform::control::name(f).toStdString());
        f->setText(QString());
        EXPECT_EQ(f->text(), "");
        f->setFocus(Qt::OtherFocusReason);
        f->home(false);
        typeText("+-a 1");
        EXPECT_FALSE(f->text().contains('+'));
        EXPECT_FALSE(f->text().contains('-'));
        EXPECT_FALSE(f->text().contains('a'));
        EXPECT_TRUE(f->text().contains('1'));
        // Emptied, so that the date of birth lets the focus go.
        f->setText(QString());
    }
}

// ---- Floating guide ------------------------------------------------------------------------------

// With the switch ticked, entering a caption places the one guide window by the caption's place in
// the evaluation window, taken as a place on the screen, and shows that variable's text.
TEST_F(Window1Behaviour, EnteringACaptionShowsItsGuideAtAPlaceTiedToTheCaption)
{
    Window1* w = shown();
    w->AideFlottantCB()->setValue(true);
    const struct {
        int k;
        QPoint at;
    } cases[] = {{0, {234, 263}}, {4, {234, 383}}, {5, {232, 443}}, {16, {232, 703}}};
    QPointer<HelpFlottant_W> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        hover(w->VariableST(c.k));
        HelpFlottant_W* guide = openGuide();
        ASSERT_NE(guide, nullptr);
        if (!first) first = guide;
        EXPECT_EQ(guide, first) << "one floating window, moved and refilled";
        EXPECT_EQ(guide->geometry().topLeft(), c.at);
        EXPECT_EQ(guide->windowTitle(), "Aide Flottante");
        EXPECT_EQ(guide->aideEF()->text(), w->AideString[c.k]);
        EXPECT_FALSE(guide->isHidden());
        hoverNowhere();
    }

    // The evaluation window's own place does not count; what the user typed is replaced.
    w->move(150, 40);
    first->aideEF()->setText("notes");
    hover(w->VariableST(0));
    EXPECT_EQ(first->geometry().topLeft(), QPoint(234, 263));
    EXPECT_EQ(first->aideEF()->text(), w->AideString[0]);
    EXPECT_EQ(platform::Window::openWindows().size(), 2);
}

TEST_F(Window1Behaviour, EnteringThePresetMenuShowsItsThreeParagraphs)
{
    Window1* w = shown();
    w->AideFlottantCB()->setValue(true);
    hover(w->PatADomMD());
    HelpFlottant_W* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->geometry().topLeft(), QPoint(200, 199));
    EXPECT_EQ(guide->windowTitle(), "Aide Flottante");
    const QString text = guide->aideEF()->text();
    const QStringList paragraphs = text.split(QStringLiteral("\r\r"));
    ASSERT_EQ(paragraphs.size(), 3) << text.toStdString();
    EXPECT_TRUE(paragraphs[0].startsWith("Si le patient est à domicile (option par défaut), "));
    EXPECT_TRUE(paragraphs[1].startsWith("Si vous choisissez 'Patient en institution' alors "));
    EXPECT_TRUE(paragraphs[1].endsWith("sur 'Aucun adverbe ne pose problème'."));
    EXPECT_TRUE(paragraphs[2].endsWith("les variables 6 et 8 à 15 se décochent automatiquement."));
    EXPECT_EQ(text.size(), 438);
    EXPECT_EQ(text.count('\r'), 4);
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(w->PatADomMD()->listIndex(), 0) << "the hover chooses nothing";
}

// Unticked, nothing reacts, not even an open guide; only the captions and the menu ever react.
TEST_F(Window1Behaviour, OnlyTheCaptionsAndTheMenuReactAndOnlyWhileTheSwitchIsTicked)
{
    Window1* w = shown();
    hover(w->VariableST(3));
    hover(w->PatADomMD());
    EXPECT_EQ(openGuide(), nullptr);

    w->AideFlottantCB()->setValue(true);
    hover(w->VariableST(3));
    HelpFlottant_W* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    hoverNowhere();
    w->AideFlottantCB()->setValue(false);
    hover(w->VariableST(9));
    hover(w->PatADomMD());
    EXPECT_EQ(guide->aideEF()->text(), w->AideString[3]);
    EXPECT_EQ(guide->geometry().topLeft(), QPoint(234, 343));

    w->AideFlottantCB()->setValue(true);
    for (QWidget* other : std::initializer_list<QWidget*>{w->nivo1ST(2), w->nivo2ST(2), w->StaticText6(),
                                                          w->StaticText13(), w->GIRST(), w->StaticText21()}) {
        hover(other);
        hoverNowhere();
    }
    EXPECT_EQ(guide->aideEF()->text(), w->AideString[3]);
}

// The user closes the guide; the next hover opens a new one. The pointer leaving the caption leaves
// it open.
TEST_F(Window1Behaviour, TheUserClosesTheGuideAndTheNextHoverOpensANewOne)
{
    Window1* w = shown();
    w->AideFlottantCB()->setValue(true);
    hover(w->VariableST(1));
    ASSERT_NE(openGuide(), nullptr);
    hoverNowhere();  // off to the guide's close box
    ASSERT_NE(openGuide(), nullptr);
    EXPECT_FALSE(openGuide()->isHidden()) << "the pointer left the caption";
    openGuide()->close();
    flushDeletes();
    QApplication::processEvents();
    EXPECT_EQ(openGuide(), nullptr);

    hover(w->VariableST(12));
    HelpFlottant_W* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->isHidden());
    EXPECT_EQ(guide->geometry().topLeft(), QPoint(232, 603));
    EXPECT_EQ(guide->aideEF()->text(), w->AideString[12]);
}

// The guide belongs to the evaluation window that shows it: the window manager keeps it above that
// window, and so above the patient-file window that it blocks (what a window manager does with it
// is tested in the desktop suite). It is no child of it, and it serves it alone: it closes with it,
// however the window closes, and a hover in the next evaluation window opens a new guide, owned by
// that window.
TEST_F(Window1Behaviour, TheGuideIsOwnedByTheEvaluationWindowThatShowsItAndClosesWithIt)
{
    const struct {
        const char* way;
        std::function<void(Window1*)> close;
    } ways[] = {
        {"Fermer sans enregistrer", [](Window1* w) { w->QuitPB()->click(); }},
        {"the close box", [](Window1* w) { w->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Window1* w = shown();
        w->AideFlottantCB()->setValue(true);
        hover(w->VariableST(3));
        QPointer<HelpFlottant_W> guide = openGuide();
        ASSERT_NE(guide, nullptr);
        ASSERT_NE(guide->windowHandle(), nullptr);
        EXPECT_EQ(guide->windowHandle()->transientParent(), w->windowHandle());
        // Qt tells X11 the owner of dialog and tool windows only.
        EXPECT_EQ(guide->windowType(), Qt::Dialog);
        EXPECT_EQ(guide->windowModality(), Qt::NonModal);
        EXPECT_EQ(guide->parentWidget(), nullptr);
        EXPECT_EQ(guide->aideEF()->text(), w->AideString[3]);
        hoverNowhere();

        way.close(w);
        flushDeletes();
        EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);
        EXPECT_TRUE(guide.isNull()) << "the guide outlived its evaluation window";
        EXPECT_EQ(openGuide(), nullptr);
    }
}

// ---- Footer, help link, logo and closing ---------------------------------------------------------

TEST_F(Window1Behaviour, TheFooterShowsTheVersionAndOpensItsLinks)
{
    Window1* w = Window1::Instance();
    const QString version = platform::shortVersion();
    EXPECT_EQ(w->StaticText50()->text(), "Tavelor Pro v " + version + " - email : ");
    EXPECT_EQ(w->StaticText49()->text(), constants::supportMail);

    w = shown();
    w->NomEF()->setText("DUPONT");
    w->aucunpbcb(4)->setValue(true);
    const QString mail = "mailto:" + constants::supportMail + "?subject=TavelorPro v";
    const QString page = "https://" + constants::webHost + "/sorpalo/tavelorpro_from.html";
    const struct {
        QWidget* control;
        QString url;
    } cases[] = {
        {w->StaticText50(), mail + version},
        {w->StaticText49(), mail + " " + version},
        {w->StaticText48(), page},
        {w->Canvas1(), page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::control::name(c.control).toStdString());
        ui->openedUrls.clear();
        click(c.control);
        EXPECT_EQ(ui->openedUrls, QStringList{c.url});
    }
    // The clicks change nothing in the window.
    EXPECT_EQ(platform::Window::findOpen<Window1>(), w);
    EXPECT_EQ(w->NomEF()->text(), "DUPONT");
    EXPECT_TRUE(w->aucunpbcb(4)->value());
    EXPECT_EQ(w->nivo1ST(4)->text(), "A");
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(Window1Behaviour, TheHelpLinkBringsTheOneManualToTheFront)
{
    Window1* w = shown();
    click(w->StaticText21());
    Help_W* manual = platform::Window::findOpen<Help_W>();
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(manual->isHidden());
    EXPECT_EQ(manual->windowModality(), Qt::NonModal);

    w->activateWindow();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    click(w->StaticText21());
    QApplication::processEvents();
    EXPECT_EQ(platform::Window::findOpen<Help_W>(), manual);
    EXPECT_EQ(platform::Window::frontmost(), manual);
    EXPECT_EQ(platform::Window::findOpen<Window1>(), w) << "the evaluation window stays open";
    EXPECT_TRUE(ui->modalWindows.isEmpty());
}

// The logo is drawn whole at its own size from the canvas's corner, at every paint.
TEST_F(Window1Behaviour, TheLogoIsPaintedFromTheCanvasCorner)
{
    Window1* w = shown();
    const QImage logo = ImageLogo25().toImage();
    ASSERT_FALSE(logo.isNull());
    for (int paint = 0; paint < 2; ++paint) {
        const QImage canvas = w->Canvas1()->grab().toImage();
        for (const QPoint p : {QPoint(0, 0), QPoint(12, 16), QPoint(25, 31)})
            EXPECT_EQ(canvas.pixel(p), logo.pixel(p)) << p.x() << "," << p.y();
    }
}

// "Fermer sans enregistrer" drops the coding and the typed identity without asking, and leaves the
// hand-over fields of App and the other windows as they were; the guide, which serves it alone, goes
// with it.
TEST_F(Window1Behaviour, ClosingWithoutSavingAsksNothingAndTouchesNothingElse)
{
    app->NomDB = "MARTIN";
    app->IDPatientEnCours = 4;
    app->IDGrilleEnCours = 9;
    Window1* w = shown();
    w->AideFlottantCB()->setValue(true);
    hover(w->VariableST(0));
    click(w->StaticText21());
    w->NomEF()->setText("DURAND");
    w->nefaitpascb(0)->setValue(true);

    click(w->QuitPB());
    flushDeletes();
    EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(app->NomDB, "MARTIN");
    EXPECT_EQ(app->IDPatientEnCours, 4);
    EXPECT_EQ(app->IDGrilleEnCours, 9);
    EXPECT_EQ(app->nefaitpasDB, "");
    EXPECT_EQ(openGuide(), nullptr);
    EXPECT_NE(platform::Window::findOpen<Help_W>(), nullptr);
}
