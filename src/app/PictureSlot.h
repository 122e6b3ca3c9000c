#pragma once

#include <QPixmap>
#include <QString>

// One picture opened from its file on first use and kept for the run; while it cannot be
// opened it gives no picture and is looked for again at the next use.
class PictureSlot {
public:
    explicit PictureSlot(QString path) : path_(std::move(path)) {}
    QPixmap get();
    int openAttempts() const { return openAttempts_; }

private:
    QString path_;
    QPixmap picture_;
    int openAttempts_ = 0;
};
