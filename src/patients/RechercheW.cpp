#include "patients/RechercheW.h"

#include "app/App.h"

void RechercheW::Layout()
{
    platform::WindowSettings s;
    s.width = 672;
    s.height = 648;
    s.minWidth = 672;
    s.minHeight = 648;
    s.maxWidth = 672;
    s.maxHeight = 32000;
    s.title = QStringLiteral("Recherche et création de grilles AGGIR");
    s.resizeable = true;
    s.menuBarVisible = true;
    applySettings(s);
}

void RechercheW::Event_Open()
{
    // An evaluation window left open belongs to no patient in hand any more.
    if (platform::Window* evaluation = platform::Window::findOpen(QStringLiteral("Window1")))
        evaluation->close();
    App::Instance()->IDPatientEnCours = 0;
    App::Instance()->IDGrilleEnCours = 0;
}
