/*
 * Builds two segmented pickers, theme and language, whose choices are written straight to the user
 * defaults. A chosen theme is stored and then passed to the optional applyTheme callback. A chosen
 * language is stored and announced through languageChosen. showStored loads both pickers from the
 * stored values at construction and on every show, so changes made elsewhere appear when the page
 * is opened again.
 */
#include "ui/AppearanceSettingsPage.h"

#include "ui/Retranslation.h"
#include "ui/SegmentedPicker.h"

#include <QLabel>
#include <QSettings>

namespace quillvane {

namespace {

QList<PreferenceChoice> themeChoices()
{
    QList<PreferenceChoice> choices;
    for (const ThemePreference theme : {ThemePreference::system, ThemePreference::light, ThemePreference::dark}) {
        // Each choice's value is the enum's integer, which the chosen handler casts back to
        // ThemePreference.
        choices.push_back({int(theme), title(theme)});
    }
    return choices;
}

// The languages by their own short names, which are not translated.
QList<PreferenceChoice> languageChoices()
{
    return {{int(AppLocale::vi), QStringLiteral("VI")}, {int(AppLocale::en), QStringLiteral("EN")}};
}

} // namespace

AppearanceSettingsPage::AppearanceSettingsPage(QSettings& userDefaults,
                                               std::function<void(ThemePreference)> applyTheme, QWidget* parent)
    : SettingsPage(parent)
    , m_userDefaults(userDefaults)
    , m_applyTheme(std::move(applyTheme))
{
    SettingsGroup* appearance = addGroup();
    m_theme = new SegmentedPicker(&themeChoices, appearance);
    m_theme->setObjectName(QStringLiteral("theme"));
    QLabel* themeLabel = appearance->addRow(m_theme);
    m_language = new SegmentedPicker(&languageChoices, appearance);
    m_language->setObjectName(QStringLiteral("language"));
    QLabel* languageLabel = appearance->addRow(m_language);

    connect(m_theme, &SegmentedPicker::chosen, this, [this](int value) {
        const auto theme = ThemePreference(value);
        storeThemePreference(m_userDefaults, theme);
        // applyTheme may be empty; then the choice is only stored and takes effect wherever the
        // stored preference is read next.
        if (m_applyTheme) {
            m_applyTheme(theme);
        }
    });
    connect(m_language, &SegmentedPicker::chosen, this, [this](int value) {
        const auto locale = AppLocale(value);
        // The language is saved before the signal is emitted, so a receiver that reads the
        // settings already finds the new locale.
        m_userDefaults.setValue(QLatin1String(languagePreferenceKey), rawValue(locale));
        emit languageChosen(locale);
    });

    retranslate(this, [=] {
        appearance->setTitle(tr("Appearance"));
        themeLabel->setText(tr("Theme"));
        languageLabel->setText(tr("Language"));
    });
    showStored();
}

void AppearanceSettingsPage::showEvent(QShowEvent* event)
{
    showStored();
    SettingsPage::showEvent(event);
}

void AppearanceSettingsPage::showStored()
{
    m_theme->setValue(int(storedThemePreference(m_userDefaults)));
    // The language shown is the locale in effect from appLocaleInEffect rather than the raw stored
    // key.
    m_language->setValue(int(appLocaleInEffect(m_userDefaults)));
}

} // namespace quillvane
