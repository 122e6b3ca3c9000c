#include <gtest/gtest.h>

#include <QPainter>
#include <memory>
#include <string>

#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/PopupMenu.h"
#include "platform/TextField.h"

// The tables name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// A member of a control array, made with its index.
class Box : public platform::CheckBox {
public:
    explicit Box(int index) { platform::control::setIndex(this, index); }
};

// A window whose handlers record what ran, and on which control. Made through instance(), it
// builds the table it is given and runs its Open events.
class Recorder : public platform::Window {
    Q_OBJECT
public:
    static inline std::vector<platform::Placed> table;
    static inline platform::Bindings bindings;
    std::vector<std::string> log;

    void Box_Action(platform::CheckBox* member)
    {
        log.push_back("Box_Action " + std::to_string(platform::control::index(member)));
    }
    void Box_Open(platform::CheckBox* member)
    {
        log.push_back("Box_Open " + std::to_string(platform::control::index(member)));
    }
    void Menu_Change(platform::PopupMenu*) { log.push_back("Menu_Change"); }
    void Menu_Open(platform::PopupMenu*) { log.push_back("Menu_Open"); }
    void Field_Open(platform::TextField* control)
    {
        log.push_back("Field_Open " + control->text().toStdString());
    }
    void Caption_Open(platform::Label*) { log.push_back("Caption_Open"); }
    bool Caption_MouseDown(platform::Label*, int x, int y)
    {
        log.push_back("Caption_MouseDown " + std::to_string(x) + " " + std::to_string(y));
        return false;
    }

protected:
    void CreateControls() override
    {
        platform::build(*this, table, bindings);
        log.push_back("built");
    }
};

const platform::Maker kBox = platform::member<Box>;

}  // namespace

// Design values that would raise an event (a ticked box, a chosen item, a text) are in place
// before the events are bound, so building raises no handler; bound after, they all run.
TEST(LayoutBuild, DesignValuesRaiseNoHandlerAndTheTableBindsEveryMember)
{
    using platform::ControlKind;
    using namespace platform;
    Recorder window;
    const std::vector<Placed> table{
        {ControlKind::GroupBox, "Frame", -1, {.left = 10, .top = 20, .width = 200, .height = 100}},
        {kBox,
         "Box",
         0,
         {.parent = "Frame", .left = 30, .top = 50, .width = 19, .height = 20, .value = true}},
        {"Menu",
         ControlKind::PopupMenu,
         {.left = 10, .top = 130, .width = 100, .height = 20, .items = {"zero", "one"}, .listIndex = 1}},
        {kBox,
         "Box",
         5,
         {.parent = "Frame", .left = 60, .top = 50, .width = 19, .height = 20, .value = true}},
        {"Field",
         ControlKind::TextField,
         {.left = 10, .top = 160, .width = 100, .height = 20, .caption = "text"}},
        {"Caption", ControlKind::Label, {.left = 10, .top = 190, .width = 100, .height = 20}},
    };
    const Bindings bindings{
        {"Box", on::action(&Recorder::Box_Action)},
        {"Menu", on::change(&Recorder::Menu_Change)},
        {"Caption", on::mouseDown(&Recorder::Caption_MouseDown)},
    };
    const std::vector<QWidget*> made = build(window, table, bindings);
    EXPECT_TRUE(window.log.empty()) << window.log.front();

    ASSERT_EQ(made.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(made[i], window.control(table[i].name, table[i].index));

    auto* member = qobject_cast<platform::CheckBox*>(window.control("Box", 5));
    ASSERT_NE(dynamic_cast<Box*>(member), nullptr) << "made by its array's class";
    EXPECT_EQ(platform::control::index(member), 5);
    EXPECT_EQ(member->parentWidget(), window.control("Frame"));
    EXPECT_EQ(member->geometry(), QRect(50, 30, 19, 20)) << "window coordinates made the frame's";
    EXPECT_TRUE(member->value());
    EXPECT_EQ(window.controlAs<platform::PopupMenu>("Menu")->listIndex(), 1);

    // Each member's handler is given that member; other controls are bound once.
    member->setValue(false);
    qobject_cast<platform::CheckBox*>(window.control("Box", 0))->setValue(false);
    window.controlAs<platform::PopupMenu>("Menu")->setListIndex(0);
    emit window.controlAs<platform::Label>("Caption")->mouseDown(QPoint(3, 4));
    EXPECT_EQ(window.log, (std::vector<std::string>{"Box_Action 5", "Box_Action 0", "Menu_Change",
                                                    "Caption_MouseDown 3 4"}));
}

// Open events run once the window is made, in the order the controls were made (rows of one
// name in the table's order), and see the design values.
TEST(LayoutBuild, OpenEventsFollowTheCreationOrder)
{
    using platform::ControlKind;
    using namespace platform;
    Recorder::table = {
        {"Field", ControlKind::TextField, {.width = 100, .height = 20, .caption = "typed"}},
        {kBox, "Box", 3, {.width = 19, .height = 20}},
        {"Menu", ControlKind::PopupMenu, {.width = 100, .height = 20, .items = {"zero"}, .listIndex = 0}},
        {kBox, "Box", 1, {.width = 19, .height = 20}},
        {"Caption", ControlKind::Label, {.width = 100, .height = 20}},
    };
    Recorder::bindings = {
        {"Caption", on::open(&Recorder::Caption_Open)}, {"Menu", on::open(&Recorder::Menu_Open)},
        {"Box", on::open(&Recorder::Box_Open)},         {"Box", on::action(&Recorder::Box_Action)},
        {"Field", on::open(&Recorder::Field_Open)},
    };
    auto* window = Window::instance<Recorder>();
    EXPECT_EQ(window->log, (std::vector<std::string>{"built", "Field_Open typed", "Box_Open 3", "Menu_Open",
                                                     "Box_Open 1", "Caption_Open"}));
    window->close();
}

// A window built in steps gets its whole binding table at each step: a row is lost only when no
// step makes a control of its name, and the window tells which.
TEST(LayoutBuild, RowsNoStepBindsAreReportedByName)
{
    using platform::ControlKind;
    using namespace platform;
    Recorder window;
    const Bindings bindings{
        {"Caption", on::open(&Recorder::Caption_Open)},
        {"Menu", on::change(&Recorder::Menu_Change)},
        {"Renamed", on::action(&Recorder::Box_Action)},
        {"Renamed", on::open(&Recorder::Box_Open)},
    };
    build(window, {{"Caption", ControlKind::Label, {.width = 100, .height = 20}}}, bindings);
    build(window, {{"Menu", ControlKind::PopupMenu, {.width = 100, .height = 20}}}, bindings);
    EXPECT_EQ(window.unboundBindings().join(u',').toStdString(), "Renamed");
}

#include "LayoutTest.moc"
