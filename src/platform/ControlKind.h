#pragma once

class QWidget;

namespace platform {

// The plain controls a layout table can ask for.
enum class ControlKind {
    GroupBox,
    TextField,
    TextArea,
    Label,
    CheckBox,
    PushButton,
    Rectangle,
    Line,
    Canvas,
    PopupMenu,
    ListBox,
    TabPanel,
};

// A new control of that kind, without parent or design values.
QWidget* makeControl(ControlKind kind);

}  // namespace platform
