#pragma once

#include <QString>

#include <optional>

namespace quillvane {

// The file choosers a service shows, as answers rather than dialogs, so a
// test can play the user. Each returns the chosen absolute path, or no value
// when the user cancelled. `nameFilter` is in Qt's form:
// "Quillvane backups (*.zemsecret)".
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // An existing folder, which the chooser may also create.
    virtual std::optional<QString> chooseFolder(const QString& acceptLabel) = 0;
    // Where to write a new file, starting from `proposedName`.
    virtual std::optional<QString> chooseSaveLocation(const QString& proposedName, const QString& nameFilter) = 0;
    // The same, listing hidden files too: for a name that is itself hidden,
    // such as ".env", which the user may want to replace.
    virtual std::optional<QString> chooseSaveLocationShowingHidden(const QString& proposedName,
                                                                   const QString& nameFilter) = 0;
    // One existing file to read.
    virtual std::optional<QString> chooseFileToOpen(const QString& nameFilter) = 0;
};

} // namespace quillvane
