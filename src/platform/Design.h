#pragma once

#include <QLine>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The design values of one control, applied in one pass by Window::add. Positions are
// window coordinates, whatever the container; they are converted once, here.
struct Design {
    QString parent;        // the container's name; empty: the window itself
    int parentIndex = -1;  // the container's index, when it is a member of a control array
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = -1;
    bool visible = true;
    bool enabled = true;
    QString helpTag;
    QString fontName = QStringLiteral("System");
    int fontSize = 0;  // 0: the platform's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString caption;
    std::optional<QRgb> textColor;
    std::optional<QRgb> backColor;
    enum class Align { Left, Center, Right } alignment = Align::Left;
    bool multiline = false;
    // Text fields and areas
    QString mask;
    int limitText = 0;
    bool readOnly = false;
    // Check boxes
    bool value = false;
    // Rectangles
    std::optional<QRgb> fillColor;
    std::optional<QRgb> borderColor;
    int borderWidth = 1;
    // Lines: the ends, in window coordinates
    QLine ends;
    // Push buttons
    bool isDefault = false;
    bool isCancel = false;
    // Pop-up menus: items, and the one selected at creation; tab panels: the pages' captions
    QStringList items;
    int listIndex = -1;
    // Edges the control keeps its distance to when its container is resized
    bool lockLeft = true;
    bool lockTop = true;
    bool lockRight = false;
    bool lockBottom = false;
    // The page of the window's tab panel the control stands on; -1: on none
    int panelPage = -1;
};

}  // namespace platform
