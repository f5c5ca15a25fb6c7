#pragma once

#include "models/SecretKind.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace quillvane {

class CodeListEditor;
class FileDialogs;
class ItemFormModel;
class KindChooser;
class SecretLineEdit;

// The item form sheet, over one form model: first the kind chooser when
// the kind is still open, then the form for that kind — title and plain
// fields, the secret fields (or the variables of an environment set, or
// the code list), and the organising fields — with the model's validation
// or save error in the footer, Cancel (Escape) and Save or Add (Return).
//
// Typed secrets go to the model at once; the dialog's own controls are
// emptied, and what they held overwritten where Qt lets us, when it closes.
// It closes itself when its model goes (the vault locked).
class ItemFormDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int fixedWidth = 560;
    static constexpr int minimumHeight = 420;

    // `clipboardText` reads the clipboard's text for the Paste buttons.
    ItemFormDialog(ItemFormModel& model, FileDialogs& dialogs, std::function<QString()> clipboardText,
                   QWidget* parent = nullptr);
    ~ItemFormDialog() override;

    // Called once when the sheet is done: saved, cancelled or closed.
    std::function<void()> onDone;

    KindChooser* kindChooser() const { return m_chooser; }
    QPushButton* saveButton() const { return m_save; }
    // The control editing one template field ("title", "environment",
    // "key", "codes", ...): a QLineEdit, SecretLineEdit, QPlainTextEdit,
    // QComboBox or CodeListEditor; null when the form has none.
    QWidget* fieldEditor(const QString& key) const { return m_editors.value(key); }
    // The variables of an environment set; null for other kinds.
    QPlainTextEdit* envEditor() const { return m_envEditor; }

    void done(int result) override;

private:
    void showKind();
    QWidget* buildForm(SecretKind kind);
    QWidget* buildHeading(SecretKind kind);
    QWidget* buildFirstSection(SecretKind kind);
    QWidget* buildSecretSection(SecretKind kind);
    QWidget* buildOrganizeSection();
    // A monospaced editor bound to one field; `grows` with the sheet (the
    // kind's primary field), else a few lines high.
    QPlainTextEdit* textEditor(const QString& key, int minimumHeight, bool grows);
    void showFooter();
    void showBusy();
    void modelGone();
    void clearSecretInputs();

    ItemFormModel* m_model = nullptr; // null once the model has gone
    FileDialogs& m_dialogs;
    std::function<QString()> m_clipboardText;
    bool m_finished = false;

    QStackedWidget* m_pages = nullptr;
    KindChooser* m_chooser = nullptr;
    QWidget* m_form = nullptr;
    QMap<QString, QWidget*> m_editors;
    QPlainTextEdit* m_envEditor = nullptr;
    std::vector<SecretLineEdit*> m_secretLines;
    std::vector<QPlainTextEdit*> m_secretEditors;
    QComboBox* m_expiry = nullptr;
    QDateEdit* m_date = nullptr;
    QWidget* m_busy = nullptr;
    QLabel* m_errorIcon = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace quillvane
