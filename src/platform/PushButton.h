#pragma once

#include <QPushButton>

namespace platform {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);
    // Pressed by Return anywhere in its window while it is visible and enabled.
    void setDefaultRole(bool isDefault) { defaultRole_ = isDefault; }
    bool defaultRole() const { return defaultRole_; }
    // Pressed by Escape anywhere in its window.
    void setCancelRole(bool isCancel) { cancelRole_ = isCancel; }
    bool cancelRole() const { return cancelRole_; }
    void push();

signals:
    void action();

private:
    bool defaultRole_ = false;
    bool cancelRole_ = false;
};

}  // namespace platform
