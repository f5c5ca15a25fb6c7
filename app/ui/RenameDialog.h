#pragma once

#include <QDialog>

class QLineEdit;

namespace quillvane {

// The small sheet that renames a project or a tag: "Rename", "Enter a new
// name.", a field preset to the current name, Rename and Cancel. What the
// new name does is the caller's (on accepted()).
class RenameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RenameDialog(const QString& currentName, QWidget* parent = nullptr);

    QString name() const;
    QLineEdit* nameField() const { return m_name; }

private:
    QLineEdit* m_name = nullptr;
};

} // namespace quillvane
