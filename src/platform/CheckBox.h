#pragma once

#include <QCheckBox>

namespace platform {

// Action is raised on every change of value, by a click or by code.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    void setValue(bool checked) { setChecked(checked); }
    int Index() const;

signals:
    void action();
};

}  // namespace platform
