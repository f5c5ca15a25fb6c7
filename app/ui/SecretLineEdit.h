#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quillvane {

// A single-line secret field: a password line edit and a Generate button
// whose generator popup puts its password into the field. clearSecret()
// empties the field and overwrites what it held (the forms call it when
// they close).
class SecretLineEdit : public QWidget
{
    Q_OBJECT

public:
    explicit SecretLineEdit(QWidget* parent = nullptr);
    ~SecretLineEdit() override;

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* generateButton() const { return m_generate; }
    QString text() const;
    // Replaces the text without telling textEdited (a model's value).
    void setText(const QString& text);
    void clearSecret();

signals:
    // Typed, pasted or generated: every change the user made.
    void textEdited(const QString& text);

private:
    void openGenerator();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_generate = nullptr;
};

} // namespace quillvane
