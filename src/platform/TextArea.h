#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line text. Its text keeps carriage returns between lines.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
};

}  // namespace platform
