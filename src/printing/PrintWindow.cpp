#include "printing/PrintWindow.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/App.h"
#include "app/Constants.h"
#include "app/Pictures.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"
#include "platform/TextUtil.h"
#include "printing/PrintWindowLayout.h"

using printwindow::Kind;
using printwindow::Placed;

namespace {

const QString kPubSorpaloST = QStringLiteral("PubSorpaloST");

void bindOpen(PrintWindow& w, QWidget* control, void (PrintWindow::*handler)(platform::Label*))
{
    auto* label = qobject_cast<platform::Label*>(control);
    w.onOpen([&w, label, handler] { (w.*handler)(label); });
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
    printwindow::build(*this, printwindow::creationBatch(batch),
                       [this](QWidget* control, const Placed& placed) { bindEvents(control, placed); });
}

void PrintWindow::bindEvents(QWidget* control, const Placed& placed)
{
    switch (placed.kind) {
        case Kind::stext:
            bindOpen(*this, control, &PrintWindow::stext_Open);
            return;
        case Kind::nivo1ST:
            bindOpen(*this, control, &PrintWindow::nivo1ST_Open);
            return;
        case Kind::nivo2ST:
            bindOpen(*this, control, &PrintWindow::nivo2ST_Open);
            return;
        case Kind::Canvas: {
            auto* canvas = qobject_cast<platform::Canvas*>(control);
            connect(canvas, &platform::Canvas::paint, this,
                    [this, canvas](QPainter& g) { logo_Paint(canvas, g); });
            return;
        }
        default:
            break;
    }
    if (placed.name == QLatin1String("GIRST")) {
        bindOpen(*this, control, &PrintWindow::GIRST_Open);
    } else if (placed.name == QLatin1String("DateEditionST")) {
        bindOpen(*this, control, &PrintWindow::DateEditionST_Open);
    } else if (placed.name == kPubSorpaloST) {
        control->installEventFilter(this);
    }
}

bool PrintWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == PubSorpaloST())
        return PubSorpaloST_KeyDown(PubSorpaloST(), static_cast<QKeyEvent*>(event)->text());
    return platform::Window::eventFilter(watched, event);
}

// ---- Accessors ---------------------------------------------------------------------------------

platform::GroupBox* PrintWindow::GroupBox2() const
{
    return controlAs<platform::GroupBox>(QStringLiteral("GroupBox2"));
}
platform::Label* PrintWindow::stext(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("stext"), index);
}
platform::Label* PrintWindow::GIRST() const { return controlAs<platform::Label>(QStringLiteral("GIRST")); }
platform::Rectangle* PrintWindow::Rectangle1(int index) const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle1"), index);
}
platform::Label* PrintWindow::nivo1ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("nivo1ST"), index);
}
platform::Label* PrintWindow::nivo2ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("nivo2ST"), index);
}
platform::Label* PrintWindow::DateEditionST() const
{
    return controlAs<platform::Label>(QStringLiteral("DateEditionST"));
}
platform::Canvas* PrintWindow::logo() const { return controlAs<platform::Canvas>(QStringLiteral("logo")); }
platform::GroupBox* PrintWindow::GroupBox1() const
{
    return controlAs<platform::GroupBox>(QStringLiteral("GroupBox1"));
}
platform::Label* PrintWindow::PubSorpaloST() const { return controlAs<platform::Label>(kPubSorpaloST); }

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
