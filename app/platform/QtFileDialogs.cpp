/*
 * Shows modal QFileDialog choosers parented to a window held through a QPointer. The two save
 * variants share saveLocation, which differs only in whether hidden files are listed. Every
 * chooser returns through run, which turns a cancelled or empty selection into nullopt and any
 * choice into a cleaned absolute path.
 */
#include "platform/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace quillvane {

namespace {

std::optional<QString> run(QFileDialog& dialog)
{
    // Cancelling, or accepting with nothing selected, both give nullopt; callers cannot tell these
    // apart.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Only the first selection is used; a relative choice such as "a/../b.txt" comes back as an
    // absolute path with the ".." resolved.
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

// "Backups (*.zemsecret)" -> "zemsecret", so a name typed without it gets it.
QString firstSuffixIn(const QString& nameFilter)
{
    // Takes the first "*.ext" pattern up to a space or a closing parenthesis: "Text (*.txt *.md)"
    // gives "txt". A filter with no such pattern gives an empty string, so no suffix is added.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ )]+)"));
    return pattern.match(nameFilter).captured(1);
}

} // namespace

QtFileDialogs::QtFileDialogs(QWidget* parentWindow)
    : m_parentWindow(parentWindow)
{
}

void QtFileDialogs::setParentWindow(QWidget* parentWindow)
{
    // Being a QPointer, the field becomes null if the window is destroyed, and later choosers then
    // open without a parent.
    m_parentWindow = parentWindow;
}

std::optional<QString> QtFileDialogs::chooseFolder(const QString& acceptLabel)
{
    QFileDialog dialog(m_parentWindow);
    dialog.setFileMode(QFileDialog::Directory);
    // Together with Directory mode, files are hidden from the list and only folders can be chosen.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, acceptLabel);
    return run(dialog);
}

std::optional<QString> QtFileDialogs::chooseSaveLocation(const QString& proposedName, const QString& nameFilter)
{
    return saveLocation(proposedName, nameFilter, false);
}

std::optional<QString> QtFileDialogs::chooseSaveLocationShowingHidden(const QString& proposedName,
                                                                      const QString& nameFilter)
{
    return saveLocation(proposedName, nameFilter, true);
}

std::optional<QString> QtFileDialogs::saveLocation(const QString& proposedName, const QString& nameFilter,
                                                   bool showHidden)
{
    QFileDialog dialog(m_parentWindow);
    if (showHidden) {
        // Adds Hidden to the dialog's existing filter flags instead of replacing them.
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter);
    dialog.setDefaultSuffix(firstSuffixIn(nameFilter));
    // Always starts in the home directory; the proposed name is then preselected there.
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(proposedName);
    return run(dialog);
}

std::optional<QString> QtFileDialogs::chooseFileToOpen(const QString& nameFilter)
{
    QFileDialog dialog(m_parentWindow);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter);
    return run(dialog);
}

} // namespace quillvane
