#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ControlKind.h"
#include "platform/Design.h"
#include "platform/Window.h"

class QPainter;
class QWidget;

namespace platform {

// How a layout row makes its control: a plain control of the platform, or a member of one of
// the window's control arrays, made by the array's own class with its index from the start.
class Maker {
public:
    constexpr Maker(ControlKind kind) : kind_(kind) {}
    constexpr Maker(QWidget* (*member)(int index)) : member_(member) {}

    QWidget* make(int index) const { return member_ ? member_(index) : makeControl(kind_); }

private:
    ControlKind kind_ = ControlKind::Label;
    QWidget* (*member_)(int) = nullptr;
};

template <class T>
QWidget* newMember(int index)
{
    return new T(index);
}

// The maker of the members of control-array class T.
template <class T>
inline constexpr Maker member{&newMember<T>};

// The plain controls by name, for a window's own `Kind` namespace to bring in beside its arrays.
namespace kinds {
inline constexpr Maker GroupBox = ControlKind::GroupBox;
inline constexpr Maker TextField = ControlKind::TextField;
inline constexpr Maker TextArea = ControlKind::TextArea;
inline constexpr Maker Label = ControlKind::Label;
inline constexpr Maker CheckBox = ControlKind::CheckBox;
inline constexpr Maker PushButton = ControlKind::PushButton;
inline constexpr Maker Rectangle = ControlKind::Rectangle;
inline constexpr Maker Line = ControlKind::Line;
inline constexpr Maker Canvas = ControlKind::Canvas;
inline constexpr Maker PopupMenu = ControlKind::PopupMenu;
inline constexpr Maker ListBox = ControlKind::ListBox;
inline constexpr Maker TabPanel = ControlKind::TabPanel;
}  // namespace kinds

// One control of a layout: how it is made, the name it is registered under (an array's name
// for a member), its index (-1 outside an array) and its design values in window coordinates.
struct Placed {
    Placed(Maker maker, QString registeredName, int arrayIndex, Design values)
        : kind(maker), name(std::move(registeredName)), index(arrayIndex), design(std::move(values))
    {
    }
    // A single control, named first.
    Placed(const char* controlName, Maker maker, Design values)
        : Placed(maker, QString::fromUtf8(controlName), -1, std::move(values))
    {
    }

    Maker kind;
    QString name;
    int index = -1;
    Design design;
};

// One event of the controls of a name (every member, for an array): binds it on a control just
// made. Rows are made by the functions of namespace `on`.
struct Binding {
    QString name;
    std::function<void(Window&, QWidget*)> bind;
};
using Bindings = std::vector<Binding>;

// Makes each control in order, registers it under its name with its design values, and only
// then binds the events the table gives for its name, in the table's order; so building raises
// no handler, and Open events run in creation order. Returns the controls made.
std::vector<QWidget*> build(Window& window, const std::vector<Placed>& controls,
                            const Bindings& bindings = {});

// Numbers the controls' tab positions in creation order, from `first`.
std::vector<Placed> inTabOrder(std::vector<Placed> controls, int first = 0);

// Binding rows: each handler receives the control that raised the event (an array's handler the
// member), cast to the type the handler takes.
namespace on {

using Bind = std::function<void(Window&, QWidget*)>;

namespace detail {

// A row that hands `attach` the window and the control as the handler's types.
template <class W, class C, class Attach>
Bind attached(Attach attach)
{
    return [attach](Window& window, QWidget* control) {
        attach(static_cast<W&>(window), qobject_cast<C*>(control));
    };
}

template <class W, class C>
Bind signal(void (C::*event)(), void (W::*handler)(C*))
{
    return attached<W, C>([event, handler](W& w, C* c) {
        QObject::connect(c, event, &w, [&w, c, handler] { (w.*handler)(c); });
    });
}

template <class W, class C, class R>
Bind point(void (C::*event)(QPoint), R (W::*handler)(C*, int, int))
{
    return attached<W, C>([event, handler](W& w, C* c) {
        QObject::connect(c, event, &w, [&w, c, handler](QPoint p) { (w.*handler)(c, p.x(), p.y()); });
    });
}

}  // namespace detail

template <class W, class C>
Bind open(void (W::*handler)(C*))
{
    return detail::attached<W, C>([handler](W& w, C* c) { w.onOpen([&w, c, handler] { (w.*handler)(c); }); });
}

template <class W, class C>
Bind action(void (W::*handler)(C*))
{
    return detail::signal(&C::action, handler);
}

template <class W, class C>
Bind change(void (W::*handler)(C*))
{
    return detail::signal(&C::change, handler);
}

template <class W, class C>
Bind doubleClick(void (W::*handler)(C*))
{
    return detail::signal(&C::doubleClick, handler);
}

template <class W, class C>
Bind mouseEnter(void (W::*handler)(C*))
{
    return detail::signal(&C::mouseEnter, handler);
}

template <class W, class C>
Bind gotFocus(void (W::*handler)(C*))
{
    return detail::signal(&C::gotFocus, handler);
}

template <class W, class C>
Bind lostFocus(void (W::*handler)(C*))
{
    return detail::signal(&C::lostFocus, handler);
}

// Mouse handlers take the point in the control's coordinates; what they return is not used.
template <class W, class C, class R>
Bind mouseDown(R (W::*handler)(C*, int, int))
{
    return detail::point(&C::mouseDown, handler);
}

template <class W, class C, class R>
Bind mouseUp(R (W::*handler)(C*, int, int))
{
    return detail::point(&C::mouseUp, handler);
}

template <class W, class C>
Bind paint(void (W::*handler)(C*, QPainter&))
{
    return detail::attached<W, C>([handler](W& w, C* c) {
        QObject::connect(c, &C::paint, &w, [&w, c, handler](QPainter& g) { (w.*handler)(c, g); });
    });
}

// A list's cell handlers answer whether they handled the cell.
template <class W, class C>
Bind cellClick(bool (W::*handler)(C*, int, int, int, int))
{
    return detail::attached<W, C>([handler](W& w, C* c) {
        c->onCellClick = [&w, c, handler](int row, int column, int x, int y) {
            return (w.*handler)(c, row, column, x, y);
        };
    });
}

template <class W, class C>
Bind cellBackgroundPaint(bool (W::*handler)(C*, QPainter&, int, int))
{
    return detail::attached<W, C>([handler](W& w, C* c) {
        c->onCellBackgroundPaint = [&w, c, handler](QPainter& g, int row, int column, QSize) {
            return (w.*handler)(c, g, row, column);
        };
    });
}

template <class W, class C>
Bind cellBackgroundPaint(bool (W::*handler)(C*, QPainter&, int, int, QSize))
{
    return detail::attached<W, C>([handler](W& w, C* c) {
        c->onCellBackgroundPaint = [&w, c, handler](QPainter& g, int row, int column, QSize size) {
            return (w.*handler)(c, g, row, column, size);
        };
    });
}

}  // namespace on

// An accessor of a window's controls, as the accessor macros record it: a check can then call
// every accessor of every window it opens without a list kept by hand.
struct Accessor {
    const char* owner;  // the class that declares it, which may be a base of several windows
    const char* name;
    bool array;
    bool (*appliesTo)(const Window& window);
    // The control it gives on a window it applies to (an array's member of that index).
    QWidget* (*call)(const Window& window, int index);
};
const std::vector<Accessor>& accessors();
bool recordAccessor(const Accessor& accessor);

}  // namespace platform

// Records an accessor once, at start-up, for the macros below.
#define WINDOW_ACCESSOR_RECORD(Class, Name, Array, Call)                                                \
    [[maybe_unused]] static const bool Class##_##Name##_accessorRecorded = platform::recordAccessor(    \
        {#Class, #Name, Array,                                                                          \
         [](const platform::Window& window) { return dynamic_cast<const Class*>(&window) != nullptr; }, \
         [](const platform::Window& window, [[maybe_unused]] int index) -> QWidget* { return Call; }});

// The accessor of a window's control, by the control's name: `Type* Class::Name() const`, or for
// a control array `Type* Class::Name(int index) const`, the member of that index.
#define WINDOW_CONTROL(Class, Type, Name)                                        \
    Type* Class::Name() const { return controlAs<Type>(QStringLiteral(#Name)); } \
    WINDOW_ACCESSOR_RECORD(Class, Name, false, static_cast<const Class&>(window).Name())
#define WINDOW_ARRAY(Class, Type, Name)                                                          \
    Type* Class::Name(int index) const { return controlAs<Type>(QStringLiteral(#Name), index); } \
    WINDOW_ACCESSOR_RECORD(Class, Name, true, static_cast<const Class&>(window).Name(index))
