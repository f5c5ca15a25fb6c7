#pragma once

#include "domain/RecoveryCodes.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace quillvane {

class FileDialogs;
class ItemFormModel;

// The code editor of a recovery-code form: the list as text, what to type
// there, how many codes the text holds (and how many are marked used), and
// Import from File… and Paste, which load a list the way the form model
// reads one.
class CodeListEditor : public QWidget
{
    Q_OBJECT

public:
    // `clipboardText` reads the clipboard's text for Paste.
    CodeListEditor(ItemFormModel& model, FileDialogs& dialogs, std::function<QString()> clipboardText,
                   QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    QLabel* countLabel() const { return m_count; }

    // "12 codes found · 2 marked used", "12 codes found" or "No codes found".
    static QString countText(const std::vector<RecoveryCodes::Code>& codes);


private:
    void importFile();
    void paste();

    ItemFormModel& m_model;
    FileDialogs& m_dialogs;
    std::function<QString()> m_clipboardText;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace quillvane
