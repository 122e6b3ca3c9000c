#pragma once

#include "platform/Window.h"

class QPainter;

namespace platform {
class Canvas;
class GroupBox;
class Label;
class Rectangle;
}  // namespace platform

// The template of the printed evaluation page: its controls hold the page's fixed texts and the
// place, font and colour of what the printing draws. Created visible by the first print of a
// run, hidden after each print and reused by the next.
class PrintWindow : public platform::Window {
    Q_OBJECT
public:
    // The open template, or a new one (shown at once).
    static PrintWindow* Instance();

    PrintWindow();
    ~PrintWindow() override;

    // ---- Control accessors; an array's accessor takes the member's index.
    platform::GroupBox* GroupBox2() const;
    platform::Label* stext(int index) const;
    platform::Label* GIRST() const;
    platform::Rectangle* Rectangle1(int index) const;
    platform::Label* nivo1ST(int index) const;
    platform::Label* nivo2ST(int index) const;
    platform::Label* DateEditionST() const;
    platform::Canvas* logo() const;
    platform::GroupBox* GroupBox1() const;
    platform::Label* PubSorpaloST() const;

    // ---- Event handlers, each given the control that raised the event (an array's handler the
    // member, whose Index tells which).
    void stext_Open(platform::Label* member);
    void GIRST_Open(platform::Label* control);
    void nivo1ST_Open(platform::Label* member);
    void nivo2ST_Open(platform::Label* member);
    void DateEditionST_Open(platform::Label* control);
    void logo_Paint(platform::Canvas* control, QPainter& g);
    // True when the key is consumed.
    bool PubSorpaloST_KeyDown(platform::Label* control, const QString& key);

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void CreateControls1();
    void CreateControls2();
    void CreateControls3();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBatch(int batch);
};
