#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

// The answerers alive: a modal window that none of them takes was not expected by the test.
class ModalAnswerers {
public:
    static QList<std::function<bool(const QWidget*)>*>& takers()
    {
        static QList<std::function<bool(const QWidget*)>*> list;
        return list;
    }
    static bool expected(const QWidget* window)
    {
        const auto& list = takers();
        return std::any_of(list.cbegin(), list.cend(),
                           [window](const auto* takes) { return (*takes)(window); });
    }
};

// Answers modal windows as the user would, from inside their event loop: the modal window in
// front, when it is a T, goes to `answer`, which closes it (a button, the close box, reject...).
// A modal window without an owner while another window shows fails the test: a window manager
// may put it anywhere. One that
// `answer` left open fails the test and is closed, and so does a T shown since the answerer was
// made that is not answered by the deadline (one shown without modality, say), and a modal window
// of a kind that no answerer takes, shown since this one was made and still in front at the
// deadline, so that no test waits forever in a modal loop. A modal window that `answer` itself
// shows needs an answerer of its own, made inside `answer`: Qt never runs a timer's handler inside
// itself.
template <class T = QWidget>
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(T*)> answer, int deadline = 15000)
        : answer_(std::move(answer)), deadline_(deadline)
    {
        ModalAnswerers::takers().append(&takes_);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) before_.append(QPointer<QWidget>(w));
        }
        waited_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* front = QApplication::activeModalWidget();
            T* shown = front && front->isVisible() ? qobject_cast<T*>(front) : nullptr;
            if (!shown) {
                if (front && front->isVisible()) closeUnexpected(front);
                if (waited_.elapsed() > deadline_) closeUnanswered();
                return;
            }
            if (shown == last_) {
                ADD_FAILURE() << "a modal window left open: " << qPrintable(shown->windowTitle());
                close(shown);
                return;
            }
            last_ = shown;
            ++answered_;
            const QWindow* handle = shown->windowHandle();
            EXPECT_TRUE(!anotherShows(shown) || (handle && handle->transientParent()))
                << "a modal window without an owner: " << qPrintable(shown->windowTitle());
            answer_(shown);
            waited_.restart();
        });
        timer_.start();
    }
    ~ModalAnswerer() { ModalAnswerers::takers().removeAll(&takes_); }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // How many modal windows were answered.
    int answered() const { return answered_; }

private:
    static void close(QWidget* window)
    {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

    static bool anotherShows(const QWidget* window)
    {
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [window](const QWidget* w) { return w != window && w->isVisible(); });
    }

    // A modal window no answerer takes, in front since the deadline began for it.
    void closeUnexpected(QWidget* front)
    {
        if (before_.contains(QPointer<QWidget>(front)) || ModalAnswerers::expected(front)) return;
        if (stranger_ != front) {
            stranger_ = front;
            strangerSeen_.start();
            return;
        }
        if (strangerSeen_.elapsed() <= deadline_) return;
        const auto* box = qobject_cast<const QMessageBox*>(front);
        ADD_FAILURE() << "a modal window the test did not expect: " << front->metaObject()->className()
                      << " \"" << qPrintable(box ? box->text() : front->windowTitle()) << "\"";
        close(front);
        stranger_ = nullptr;
    }

    void closeUnanswered()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            T* shown = qobject_cast<T*>(w);
            if (!shown || !shown->isVisible() || shown == last_ || before_.contains(QPointer<QWidget>(w)))
                continue;
            ADD_FAILURE() << "shown but not answered as a modal window within " << deadline_
                          << " ms: " << qPrintable(shown->windowTitle());
            close(shown);
        }
        waited_.restart();
    }

    std::function<void(T*)> answer_;
    std::function<bool(const QWidget*)> takes_ = [](const QWidget* w) {
        return qobject_cast<const T*>(w) != nullptr;
    };
    QPointer<QWidget> stranger_;
    QElapsedTimer strangerSeen_;
    int deadline_;
    QList<QPointer<QWidget>> before_;
    QElapsedTimer waited_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int answered_ = 0;
};
