#pragma once

#include "shell/AppLocale.h"
#include "shell/ThemePreference.h"
#include "ui/SettingsForm.h"

#include <functional>

class QSettings;

namespace quillvane {

class SegmentedPicker;

// Settings › Appearance: the colour theme and the interface language, kept
// in the user defaults (not the vault) and put into effect at once.
class AppearanceSettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    // `applyTheme` puts a chosen theme into effect (AppTheme::apply).
    AppearanceSettingsPage(QSettings& userDefaults, std::function<void(ThemePreference)> applyTheme,
                           QWidget* parent = nullptr);

    SegmentedPicker* themePicker() const { return m_theme; }
    SegmentedPicker* languagePicker() const { return m_language; }

signals:
    // The user chose a language; it is already stored. Whoever owns the
    // translator installs it, and every window retranslates.
    void languageChosen(quillvane::AppLocale locale);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStored();

    QSettings& m_userDefaults;
    std::function<void(ThemePreference)> m_applyTheme;
    SegmentedPicker* m_theme = nullptr;
    SegmentedPicker* m_language = nullptr;
};

} // namespace quillvane
