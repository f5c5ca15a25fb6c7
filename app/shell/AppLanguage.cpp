/*
 * Tracks the interface language in effect and installs its catalogues through AppTranslator:
 * applyStored at launch, switchTo afterwards.
 */
#include "shell/AppLanguage.h"

#include <QSettings>

namespace quillvane {

AppLanguage::AppLanguage(QSettings& userDefaults, QString catalogueDirectory, QObject* parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_translator(std::move(catalogueDirectory))
{
}

void AppLanguage::applyStored()
{
    m_current = appLocaleInEffect(m_userDefaults);
    m_translator.apply(m_current);
    m_applied = true;
}

void AppLanguage::switchTo(AppLocale locale)
{
    m_userDefaults.setValue(QLatin1String(languagePreferenceKey), rawValue(locale));
    // The choice is stored even when unchanged; m_applied makes a switch before applyStored always
    // install and emit.
    if (m_applied && m_current == locale) {
        return;
    }
    m_translator.apply(locale);
    m_applied = true;
    m_current = locale;
    emit changed(locale);
}

} // namespace quillvane
