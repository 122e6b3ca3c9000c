#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"
#include "stats/CourbeDrawing.h"

class QPainter;

namespace platform {
class Canvas;
class GroupBox;
class Label;
class PushButton;
class TextField;
}  // namespace platform

// The curve of one patient's GIR across the evaluations, with the patient's identity above.
class Courbe : public platform::Window {
    Q_OBJECT
public:
    static Courbe* Instance() { return platform::Window::instance<Courbe>(); }

    // Controls, in the order they are made.
    platform::GroupBox* GroupBox1() const;
    platform::TextField* NomEF() const;
    platform::TextField* PrenomEF() const;
    platform::Label* StaticText1() const;
    platform::TextField* AdresseEF() const;
    platform::Label* StaticText2() const;
    platform::Label* StaticText4() const;
    platform::Label* StaticText5() const;
    platform::Label* StaticText6() const;
    platform::TextField* DossierEF() const;
    platform::Label* StaticText7() const;
    platform::TextField* AgeEF() const;
    platform::TextField* DateNaissanceEF() const;
    platform::Canvas* GraphCanvas() const;
    platform::PushButton* PushButton1() const;
    platform::Label* StaticText9() const;

    // Event handlers, in the order they are bound.
    bool GroupBox1_MouseDown(platform::GroupBox* control, int32_t x, int32_t y);
    void NomEF_Open(platform::TextField* control);
    void PrenomEF_Open(platform::TextField* control);
    void StaticText1_Open(platform::Label* control);
    void AdresseEF_Open(platform::TextField* control);
    void StaticText2_Open(platform::Label* control);
    void StaticText4_Open(platform::Label* control);
    void StaticText5_Open(platform::Label* control);
    void StaticText6_Open(platform::Label* control);
    void DossierEF_Open(platform::TextField* control);
    void StaticText7_Open(platform::Label* control);
    void AgeEF_Open(platform::TextField* control);
    void DateNaissanceEF_Open(platform::TextField* control);
    void GraphCanvas_Paint(platform::Canvas* control, QPainter& g);
    void PushButton1_Action(platform::PushButton* control);
    void PushButton1_Open(platform::PushButton* control);

    // Draws the whole curve onto g at the canvas's current size.
    void DrawFond(QPainter& g);

    // Takes the patient in hand on App and these points together, and redraws at once: the
    // window never shows one patient's points under another's identity.
    void showPatient(std::vector<courbe::Point> points);
    const std::vector<courbe::Point>& points() const { return points_; }

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void Event_Open() override;

private:
    std::vector<courbe::Point> points_;
};
