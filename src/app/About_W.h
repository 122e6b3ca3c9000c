/*
 * Declares a platform::Window subclass that reaches its four controls through accessors and sends
 * their paint, mouse, open and action events to private handlers.
 */
#pragma once

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/Window.h"

class QPainter;

// The about box: the logo, the name and version, and who makes the program.
class About_W : public platform::Window {
    Q_OBJECT
public:
    // Goes through the base's per-class instance lookup. The About menu action calls that lookup
    // itself, with Showing::ByCaller, so it can show the window modally.
    static About_W* Instance() { return platform::Window::instance<About_W>(); }

    platform::TextArea* EditField1() const;
    platform::Canvas* Canvas1() const;
    platform::Label* StaticText2() const;
    platform::PushButton* PushButton1() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();
    void Canvas1_Paint(platform::Canvas* control, QPainter& painter);
    bool Canvas1_MouseDown(platform::Canvas* control, int x, int y);
    void StaticText2_Open(platform::Label* label);
    bool StaticText2_MouseDown(platform::Label* control, int x, int y);
    void PushButton1_Action(platform::PushButton* control);
};
