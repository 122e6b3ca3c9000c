#include "printing/PrintWindow.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/Constants.h"
#include "app/Pictures.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"
#include "platform/TextUtil.h"
#include "printing/PrintWindowLayout.h"

namespace {

const QString kPubSorpaloST = QStringLiteral("PubSorpaloST");

// The events of each name, in binding order; an array's rows bind every member.
const platform::Bindings& bindings()
{
    using namespace platform;
    static const Bindings table{
        {"stext", on::open(&PrintWindow::stext_Open)},
        {"GIRST", on::open(&PrintWindow::GIRST_Open)},
        {"nivo1ST", on::open(&PrintWindow::nivo1ST_Open)},
        {"nivo2ST", on::open(&PrintWindow::nivo2ST_Open)},
        {"DateEditionST", on::open(&PrintWindow::DateEditionST_Open)},
        {"logo", on::paint(&PrintWindow::logo_Paint)},
        // Its key handler sees the keys through the window's event filter.
        {kPubSorpaloST, [](platform::Window& w, QWidget* control) { control->installEventFilter(&w); }},
    };
    return table;
}

// The evaluation window whose print made the template; the template never makes one.
const Window1* printedForm() { return platform::Window::findOpen<Window1>(); }

}  // namespace

PrintWindow* PrintWindow::Instance() { return platform::Window::instance<PrintWindow>(); }

PrintWindow::PrintWindow() = default;

PrintWindow::~PrintWindow()
{
    // Controls outlive this part of the window while it is torn down: none may reach a handler.
    for (QWidget* control : controls()) {
        control->disconnect(this);
        control->removeEventFilter(this);
    }
}

void PrintWindow::Layout()
{
    platform::WindowSettings s;
    s.width = 558;
    s.height = 724;
    s.minWidth = 64;
    s.minHeight = 64;
    s.maxWidth = 32000;
    s.maxHeight = 32000;
    s.frame = platform::WindowSettings::Frame::Document;
    s.title = QStringLiteral(
        "Tavelor : Logiciel gratuit de codage de la nouvelle grille AGGIR pour Mac, PC, et Linux");
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.resizeable = false;
    s.visible = true;
    // It shows only while a page is drawn: the keyboard stays with the evaluation window, which
    // a window manager would otherwise not give back once the template is hidden.
    s.activates = false;
    applySettings(s);
}

void PrintWindow::CreateControls()
{
    CreateControls0();
    CreateControls1();
    CreateControls2();
    CreateControls3();
}

void PrintWindow::CreateControls0() { createBatch(0); }
void PrintWindow::CreateControls1() { createBatch(1); }
void PrintWindow::CreateControls2() { createBatch(2); }
void PrintWindow::CreateControls3() { createBatch(3); }

void PrintWindow::createBatch(int batch)
{
    for (QWidget* control : platform::build(*this, printwindow::creationBatch(batch), bindings())) {
        // The template's labels are opaque: they hide what lies under them.
        if (auto* label = qobject_cast<QLabel*>(control)) label->setAutoFillBackground(true);
        if (qobject_cast<platform::Canvas*>(control)) control->setFocusPolicy(Qt::NoFocus);
    }
}

bool PrintWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == PubSorpaloST())
        return PubSorpaloST_KeyDown(PubSorpaloST(), static_cast<QKeyEvent*>(event)->text());
    return platform::Window::eventFilter(watched, event);
}

// ---- Accessors ---------------------------------------------------------------------------------

WINDOW_CONTROL(PrintWindow, platform::GroupBox, GroupBox2)
WINDOW_ARRAY(PrintWindow, platform::Label, stext)
WINDOW_CONTROL(PrintWindow, platform::Label, GIRST)
WINDOW_ARRAY(PrintWindow, platform::Rectangle, Rectangle1)
WINDOW_ARRAY(PrintWindow, platform::Label, nivo1ST)
WINDOW_ARRAY(PrintWindow, platform::Label, nivo2ST)
WINDOW_CONTROL(PrintWindow, platform::Label, DateEditionST)
WINDOW_CONTROL(PrintWindow, platform::Canvas, logo)
WINDOW_CONTROL(PrintWindow, platform::GroupBox, GroupBox1)
WINDOW_CONTROL(PrintWindow, platform::Label, PubSorpaloST)

// ---- Handlers ----------------------------------------------------------------------------------

void PrintWindow::stext_Open(platform::Label*) {}

// The template shows the levels and the GIR of its first print; the page takes its own from the
// evaluation window each time.
void PrintWindow::GIRST_Open(platform::Label* control)
{
    if (const Window1* form = printedForm()) control->setText(form->GIRST()->text());
}

void PrintWindow::nivo1ST_Open(platform::Label* member)
{
    if (const Window1* form = printedForm()) member->setText(form->nivo1ST(member->Index())->text());
}

void PrintWindow::nivo2ST_Open(platform::Label* member)
{
    if (const Window1* form = printedForm()) member->setText(form->nivo2ST(member->Index())->text());
}

// The placeholders stay: the page's footer is written by the printing, with the real moment.
void PrintWindow::DateEditionST_Open(platform::Label* control)
{
    control->setText(QString::fromUtf8("Cette grille a été imprimée le jj/mm/aaaa à HH:MM grâce au logiciel "
                                       "TavelorPro v ") +
                     platform::shortVersion() + QStringLiteral(" - ") + constants::webHost);
}

void PrintWindow::logo_Paint(platform::Canvas*, QPainter& g)
{
    const QPixmap picture = ImageLogo25();
    if (!picture.isNull()) g.drawPixmap(0, 0, picture);
}

bool PrintWindow::PubSorpaloST_KeyDown(platform::Label*, const QString&) { return false; }
