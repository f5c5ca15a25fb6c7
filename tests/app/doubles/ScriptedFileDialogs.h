#pragma once

#include "platform/FileDialogs.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <optional>

namespace quillvane::testing {

// Plays the user at the file choosers: each answer is set by the test (no
// value = the user cancels) and every request is recorded.
class ScriptedFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> folder;
    std::optional<QString> saveLocation;
    std::optional<QString> fileToOpen;

    QStringList folderLabels;   // the accept label of each folder chooser
    QStringList proposedNames;  // the proposed name of each save chooser
    QStringList nameFilters;    // the filter of each save or open chooser
    QList<bool> hiddenShown;    // whether each save chooser listed hidden files

    std::optional<QString> chooseFolder(const QString& acceptLabel) override
    {
        folderLabels << acceptLabel;
        return folder;
    }
    std::optional<QString> chooseSaveLocation(const QString& proposedName, const QString& nameFilter) override
    {
        proposedNames << proposedName;
        nameFilters << nameFilter;
        hiddenShown << false;
        return saveLocation;
    }
    std::optional<QString> chooseSaveLocationShowingHidden(const QString& proposedName,
                                                           const QString& nameFilter) override
    {
        proposedNames << proposedName;
        nameFilters << nameFilter;
        hiddenShown << true;
        return saveLocation;
    }
    std::optional<QString> chooseFileToOpen(const QString& nameFilter) override
    {
        nameFilters << nameFilter;
        return fileToOpen;
    }
};

} // namespace quillvane::testing
