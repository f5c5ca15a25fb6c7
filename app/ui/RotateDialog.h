#pragma once

#include "models/KindTemplate.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace quillvane {

class SecretLineEdit;

// The rotate sheet: a new value for one secret field, the current one
// moving to History. Says what happens to the expiry date, takes the new
// value in a password field with Generate (or a text editor for a
// multi-line field), and offers Cancel and Rotate, which stays disabled —
// Return included — while the value is empty. The typed text is
// overwritten when the sheet closes.
class RotateDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int fixedWidth = 440;

    // `ttlDays` below 1: the kind has no default expiry.
    RotateDialog(const FieldSpec& field, std::int64_t ttlDays, QWidget* parent = nullptr);
    ~RotateDialog() override;

    // Rotate, with the text exactly as typed; the sheet then closes.
    std::function<void(const QString& value)> onRotate;
    // Cancel, Escape or the window closed.
    std::function<void()> onCancel;

    QPushButton* rotateButton() const { return m_rotate; }
    // The value as typed.
    QString value() const;

    void done(int result) override;

private:
    void clearValue();

    SecretLineEdit* m_line = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_rotate = nullptr;
};

} // namespace quillvane
