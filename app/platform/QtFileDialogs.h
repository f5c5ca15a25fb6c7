#pragma once

#include "platform/FileDialogs.h"

#include <QPointer>
#include <QWidget>

namespace quillvane {

// FileDialogs through QFileDialog, modal over the given window (the
// platform's own chooser where the desktop offers one through its portal).
class QtFileDialogs final : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* parentWindow = nullptr);

    // The window the choosers stay on top of; may change as screens come and go.
    void setParentWindow(QWidget* parentWindow);

    std::optional<QString> chooseFolder(const QString& acceptLabel) override;
    std::optional<QString> chooseSaveLocation(const QString& proposedName, const QString& nameFilter) override;
    std::optional<QString> chooseSaveLocationShowingHidden(const QString& proposedName,
                                                           const QString& nameFilter) override;
    std::optional<QString> chooseFileToOpen(const QString& nameFilter) override;

private:
    std::optional<QString> saveLocation(const QString& proposedName, const QString& nameFilter, bool showHidden);

    QPointer<QWidget> m_parentWindow;
};

} // namespace quillvane
