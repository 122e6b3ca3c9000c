/*
 * Builds the platform control class matching each ControlKind, as a new widget with no parent. The
 * caller owns it, must parent or delete it, and applies its design values separately.
 */
#include "platform/ControlKind.h"

#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"

namespace platform {

QWidget* makeControl(ControlKind kind)
{
    switch (kind) {
        case ControlKind::GroupBox:
            return new GroupBox;
        case ControlKind::TextField:
            return new TextField;
        case ControlKind::TextArea:
            return new TextArea;
        case ControlKind::Label:
            return new Label;
        case ControlKind::CheckBox:
            return new CheckBox;
        case ControlKind::PushButton:
            return new PushButton;
        case ControlKind::Rectangle:
            return new Rectangle;
        case ControlKind::Line:
            return new Line;
        case ControlKind::Canvas:
            return new Canvas;
        case ControlKind::PopupMenu:
            return new PopupMenu;
        case ControlKind::ListBox:
            return new ListBox;
        case ControlKind::TabPanel:
            return new TabPanel;
    }
    // Reached only for a value outside the listed enumerators, such as a cast integer; each listed
    // kind returns inside the switch, so a caller must allow for a null result.
    return nullptr;
}

}  // namespace platform
