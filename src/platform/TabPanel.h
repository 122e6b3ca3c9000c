#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

namespace platform {

// A tab panel whose pages hold no widgets of their own: the window's controls stay the
// window's children (so their design coordinates and edge locks are the window's), and the
// panel shows the controls of the current page and hides those of the others.
class TabPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit TabPanel(QWidget* parent = nullptr);

    void setPages(const QStringList& captions);
    // The controls that stand on a page (0-based).
    void addToPage(int page, QWidget* control);
    int value() const { return currentIndex(); }
    void setValue(int page) { setCurrentIndex(page); }

private:
    void showPage(int page);

    QList<QList<QPointer<QWidget>>> pageControls_;
};

}  // namespace platform
