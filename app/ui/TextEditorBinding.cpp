/*
 * Binds an editor to one form-model text: show copies the model's text in, now and on each changed
 * signal, and textChanged writes what is typed back. Each local copy is wiped once used.
 */
#include "ui/TextEditorBinding.h"

#include "common/SecretText.h"
#include "models/ItemFormModel.h"

#include <QPlainTextEdit>

namespace quillvane {

void bindTextEditor(QPlainTextEdit* editor, ItemFormModel& model, void (ItemFormModel::*changed)(),
                    std::function<QString()> read, std::function<void(const QString&)> write)
{
    const auto show = [editor, read] {
        QString wanted = read();
        QString shown = editor->toPlainText();
        // Skipping equal text keeps the cursor in place and ends the echo from write back to
        // changed.
        if (shown != wanted) {
            editor->setPlainText(wanted);
        }
        wipe(shown);
        wipe(wanted);
    };
    show();
    QObject::connect(&model, changed, editor, show);
    QObject::connect(editor, &QPlainTextEdit::textChanged, &model, [editor, write = std::move(write)] {
        // The model keeps its own share; this one goes.
        QString typed = editor->toPlainText();
        write(typed);
        wipe(typed);
    });
}

} // namespace quillvane
