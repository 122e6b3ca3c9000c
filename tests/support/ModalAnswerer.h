#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers modal windows as the user would, from inside their event loop: the modal window in
// front, when it is a T, goes to `answer`, which closes it (a button, the close box, reject...).
// One that `answer` left open fails the test and is closed, so that no test waits forever. A
// modal window that `answer` itself shows needs an answerer of its own, made inside `answer`: Qt
// never runs a timer's handler inside itself.
template <class T = QWidget>
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(T*)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* front = QApplication::activeModalWidget();
            T* shown = front && front->isVisible() ? qobject_cast<T*>(front) : nullptr;
            if (!shown) return;
            if (shown == last_) {
                ADD_FAILURE() << "a modal window left open: " << qPrintable(shown->windowTitle());
                if (auto* dialog = qobject_cast<QDialog*>(shown))
                    dialog->reject();
                else
                    shown->close();
                return;
            }
            last_ = shown;
            ++answered_;
            answer_(shown);
        });
        timer_.start();
    }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // How many modal windows were answered.
    int answered() const { return answered_; }

private:
    std::function<void(T*)> answer_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int answered_ = 0;
};
