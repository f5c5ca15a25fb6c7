#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;

namespace quillvane {

class ItemFormModel;

// Keeps a multi-line editor and one text of the form model in step: what
// is typed goes into the model at once, and a change made by the model
// (values loaded for editing, a pasted list) shows in the editor unless it
// already shows that text. The editor's text is secret more often than
// not, so the copies made on the way are overwritten.
void bindTextEditor(QPlainTextEdit* editor, ItemFormModel& model, void (ItemFormModel::*changed)(),
                    std::function<QString()> read, std::function<void(const QString&)> write);

} // namespace quillvane
