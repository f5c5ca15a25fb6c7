#pragma once

#include "models/SettingsSection.h"

#include <QListWidget>

namespace quillvane {

// The content column while Settings is selected: the four sections, one
// row each with its title and picture, exactly one of them selected. The
// list remembers its section as long as it lives (the main window keeps it
// for its own life), so Settings returns to the section last shown; it
// opens on General. Clearing the selection is not possible.
class SettingsSectionList : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 260;
    static constexpr int idealColumnWidth = 320;

    explicit SettingsSectionList(QWidget* parent = nullptr);

    SettingsSection section() const { return m_section; }
    void setSection(SettingsSection section);

    QSize sizeHint() const override;

signals:
    void sectionChanged(quillvane::SettingsSection section);

private:
    void showSelection();
    void retitle();

    SettingsSection m_section = SettingsSection::general;
};

} // namespace quillvane
