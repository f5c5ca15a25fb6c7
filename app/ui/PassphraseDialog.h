#pragma once

#include "models/PassphraseRules.h"
#include "models/SecretBytes.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quillvane {

// The sheet that asks for a backup passphrase. For a new one (create) it
// asks twice and shows a strength meter, the warning that nothing recovers
// a backup without it, and the first problem found; Continue stays
// disabled while there is one. For an existing backup (enter) it asks once.
// The fields are emptied when the sheet closes, whichever way.
class PassphraseDialog : public QDialog
{
    Q_OBJECT

public:
    using Purpose = PassphraseRules::Purpose;
    static constexpr int sheetWidth = 420;

    // `title` gives the heading in the language of the moment.
    PassphraseDialog(Purpose purpose, std::function<QString()> title, QWidget* parent = nullptr);

    // Continue: the passphrase, then the sheet closes.
    std::function<void(SecretBytes passphrase)> onConfirm;

    Purpose purpose() const { return m_purpose; }
    QLabel* titleLabel() const { return m_title; }
    QLineEdit* passphraseField() const { return m_passphrase; }
    // Null for enter.
    QLineEdit* confirmationField() const { return m_confirmation; }
    QProgressBar* strengthMeter() const { return m_meter; }
    QLabel* strengthCaption() const { return m_caption; }
    // Hidden when there is no problem.
    QLabel* problemLabel() const { return m_problem; }
    QPushButton* continueButton() const { return m_continue; }

    void accept() override;
    void done(int result) override;

private:
    void evaluate();

    Purpose m_purpose;
    std::function<QString()> m_titleText;
    QLabel* m_title = nullptr;
    QLineEdit* m_passphrase = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QProgressBar* m_meter = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_callout = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_continue = nullptr;
};

} // namespace quillvane
