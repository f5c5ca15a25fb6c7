#pragma once

#include "domain/PasswordGenerator.h"
#include "models/NamedColor.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace quillvane {

class SecretTextView;
class StrengthBar;

// The password generator, a popup under the Generate button of a secret
// field: the generated password with Regenerate, its strength (the options'
// entropy, capped at 128 bits), the length and the character classes, and
// Use Password. Every change of an option generates a new password at once.
// The generated text lives only as long as the popup: it is overwritten
// when replaced and when the popup goes.
class PasswordGeneratorPopup : public QFrame
{
    Q_OBJECT

public:
    static constexpr int fixedWidth = 380;

    // `random` feeds the generator; tests pass a seeded source.
    explicit PasswordGeneratorPopup(QWidget* anchor,
                                    PasswordGenerator::RandomSource random = PasswordGenerator::secureRandomSource());
    ~PasswordGeneratorPopup() override;

    // Shows the popup under the anchor, kept on the anchor's screen.
    void popUp();

    const PasswordGenerator::Options& options() const { return m_options; }
    void setOptions(const PasswordGenerator::Options& options);
    // The password on show.
    const QString& generated() const;

    // Red below 50 bits, orange below 80, green from 80.
    static NamedColor strengthTone(double bits);

signals:
    // Use Password: the field takes the password; the popup closes itself.
    void passwordChosen(const QString& password);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void regenerate();
    void showOptions();

    QWidget* m_anchor = nullptr;
    PasswordGenerator::RandomSource m_random;
    PasswordGenerator::Options m_options;
    SecretTextView* m_password = nullptr;
    StrengthBar* m_strength = nullptr;
    QLabel* m_bits = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QSlider* m_length = nullptr;
    QCheckBox* m_lowercase = nullptr;
    QCheckBox* m_uppercase = nullptr;
    QCheckBox* m_digits = nullptr;
    QCheckBox* m_symbols = nullptr;
    QCheckBox* m_excludeAmbiguous = nullptr;
    QPushButton* m_use = nullptr;
};

} // namespace quillvane
