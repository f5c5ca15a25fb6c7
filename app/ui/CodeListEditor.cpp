/*
 * Edits a recovery-code list as plain text bound to the form model's "codes" value, and updates
 * the count line from the model's parsed codes after each valuesChanged. Import from File… and
 * Paste both hand raw text to the model's loadCodes() and then pass their own copy of the text to
 * wipe(). The caption is picked once, at construction, by whether the model is replacing existing
 * codes, so it does not change while the editor lives.
 */
#include "ui/CodeListEditor.h"

#include "common/SecretText.h"
#include "common/Utf8TextFile.h"
#include "models/ItemActions.h"
#include "models/ItemFormModel.h"
#include "platform/FileDialogs.h"
#include "ui/TextEditorBinding.h"
#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillvane {

namespace {

// The form-model key under which the editor's text is stored and read back.
const QString codesKey = QStringLiteral("codes");

} // namespace

CodeListEditor::CodeListEditor(ItemFormModel& model, FileDialogs& dialogs, std::function<QString()> clipboardText,
                               QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_dialogs(dialogs)
    , m_clipboardText(std::move(clipboardText))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("codesEditor"));
    m_editor->setFont(monospaceFont(font()));
    m_editor->setMinimumHeight(160);
    // Tab moves focus to the next control instead of putting a tab character into the list.
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(tr("Codes"));
    layout->addWidget(m_editor);

    m_caption = new QLabel(m_model.replacingCodes()
                               ? tr("Paste the new set. The old codes are replaced when you save.")
                               : tr("One code per line, or the provider's .txt file as is. Mark used codes with [x]."),
                           this);
    m_caption->setWordWrap(true);
    m_caption->setFont(scaledFont(font(), 0.85));
    setTextTone(m_caption, NamedColor::secondary);
    layout->addWidget(m_caption);

    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(8);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("codeCount"));
    m_count->setFont(scaledFont(font(), 0.85));
    setTextTone(m_count, NamedColor::secondary);
    auto* importButton = new QPushButton(tr("Import from File…"), this);
    importButton->setObjectName(QStringLiteral("importCodes"));
    auto* pasteButton = new QPushButton(tr("Paste"), this);
    pasteButton->setObjectName(QStringLiteral("pasteCodes"));
    countRow->addWidget(m_count, 1);
    countRow->addWidget(importButton);
    countRow->addWidget(pasteButton);
    layout->addLayout(countRow);

    // Ties the editor to the model's "codes" value both ways, using valuesChanged as the model's
    // change signal.
    bindTextEditor(
        m_editor, m_model, &ItemFormModel::valuesChanged, [this] { return m_model.value(codesKey); },
        [this](const QString& text) { m_model.setValue(codesKey, text); });
    const auto showCount = [this] { m_count->setText(countText(m_model.parsedCodes())); };
    connect(&m_model, &ItemFormModel::valuesChanged, this, showCount);
    // Run once now so the count is right before the model first changes.
    showCount();
    connect(importButton, &QPushButton::clicked, this, &CodeListEditor::importFile);
    connect(pasteButton, &QPushButton::clicked, this, &CodeListEditor::paste);
}

QString CodeListEditor::countText(const std::vector<RecoveryCodes::Code>& codes)
{
    if (codes.empty()) {
        return tr("No codes found");
    }
    // Counts codes flagged used. For example, 12 codes with 2 used give "12 codes found · 2 marked
    // used", and 12 with none used give "12 codes found".
    const auto used = std::ranges::count_if(codes, [](const RecoveryCodes::Code& code) { return code.used; });
    if (used == 0) {
        return tr("%n codes found", "", int(codes.size()));
    }
    // %n takes the total through tr's plural forms; %1 takes the used count formatted for the
    // current locale.
    return tr("%n codes found · %1 marked used", "", int(codes.size())).arg(QLocale().toString(qlonglong(used)));
}

void CodeListEditor::importFile()
{
    const std::optional<QString> path = m_dialogs.chooseFileToOpen(tr("Text files (*.txt);;All files (*)"));
    // A cancelled dialog gives no path and leaves the model untouched.
    if (!path) {
        return;
    }
    // An unreadable file, or one that is too large or not text, changes nothing.
    if (std::optional<QString> text = readUtf8TextFile(*path, ItemActions::maxDroppedFileBytes)) {
        m_model.loadCodes(*text);
        // The text is wiped only after the model has read it.
        wipe(*text);
    }
}

void CodeListEditor::paste()
{
    // With no clipboard reader the text is empty, and empty text leaves the model's codes as they
    // are.
    QString text = m_clipboardText ? m_clipboardText() : QString();
    if (!text.isEmpty()) {
        m_model.loadCodes(text);
    }
    // Wiped whether or not anything was loaded.
    wipe(text);
}

} // namespace quillvane
