/*
 * A combo box whose position reads and writes through listIndex, with one signal for a new current
 * item and one for the pointer's arrival.
 */
#pragma once

#include <QComboBox>

namespace platform {

class PopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);
    // -1 while the list is empty or nothing is chosen.
    int listIndex() const { return currentIndex(); }
    void setListIndex(int i) { setCurrentIndex(i); }

signals:
    void change();
    void mouseEnter();

protected:
    void enterEvent(QEnterEvent* event) override;
};

}  // namespace platform
