/*
 * Rebuilds the tabs with empty pages from a list of captions, keeps one list of controls per tab,
 * and on each tab change shows the current page's controls and hides the rest.
 */
#include "platform/TabPanel.h"

namespace platform {

TabPanel::TabPanel(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
}

void TabPanel::setPages(const QStringList& captions)
{
    while (count() > 0) removeTab(0);
    // Keeps pageControls_ one list per tab, index for index.
    pageControls_.clear();
    for (const QString& caption : captions) {
        pageControls_.append(QList<QPointer<QWidget>>());
        addTab(new QWidget, caption);
    }
    setCurrentIndex(captions.isEmpty() ? -1 : 0);
}

void TabPanel::addToPage(int page, QWidget* control)
{
    // A page out of range or a null control is ignored.
    if (page < 0 || page >= pageControls_.size() || !control) return;
    pageControls_[page].append(control);
    // Hidden at once unless its page is current, and from then on shown or hidden at each page
    // change.
    control->setVisible(page == currentIndex());
}

void TabPanel::showPage(int page)
{
    // A control that has been destroyed is skipped: its QPointer is null.
    for (int p = 0; p < pageControls_.size(); ++p) {
        for (const auto& control : pageControls_[p])
            if (control) control->setVisible(p == page);
    }
}

}  // namespace platform
