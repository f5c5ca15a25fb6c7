/*
 * Builds a small rename form: a bold title, a message, a name field preset to the current name
 * with all of it selected, and Rename and Cancel. The button box's accept and reject close the
 * dialog; the caller then reads name().
 */
#include "ui/RenameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillvane {

RenameDialog::RenameDialog(const QString& currentName, QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(currentName, this))
{
    setWindowTitle(tr("Rename"));
    auto* title = new QLabel(tr("Rename"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* message = new QLabel(tr("Enter a new name."), this);

    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    // Selecting all means the first keystroke replaces the old name instead of appending to it.
    m_name->selectAll();
    m_name->setMinimumWidth(260);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* rename = buttons->addButton(tr("Rename"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // Default, so Return in the field accepts.
    rename->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addWidget(m_name);
    layout->addWidget(buttons);
}

QString RenameDialog::name() const
{
    // Returned exactly as typed, untrimmed and possibly empty; checking it is the caller's job.
    return m_name->text();
}

} // namespace quillvane
