#pragma once

#include "shell/AppLocale.h"
#include "shell/AppTranslator.h"

#include <QObject>

class QSettings;

namespace quillvane {

// The interface language while the application runs: the one entry point
// for changing it. Created by the launch before anything shows a text, and
// handed to whoever offers the choice (Settings › Appearance).
//
// switchTo() stores the choice under "languagePreference" in the user
// defaults, installs the new catalogues (ours and Qt's) and sets the
// default QLocale, all at once: Qt sends QEvent::LanguageChange to every
// widget, and each window, the tray menu and the tray panel retranslate
// themselves (changeEvent → retranslateUi). Nothing needs a restart.
//
// Main thread only; needs a QCoreApplication.
class AppLanguage : public QObject
{
    Q_OBJECT

public:
    // `catalogueDirectory` as for AppTranslator.
    explicit AppLanguage(QSettings& userDefaults, QString catalogueDirectory = QStringLiteral(":/i18n"),
                         QObject* parent = nullptr);

    // Puts the language in effect (the stored preference, else the
    // system's) into effect without storing anything: the launch's step.
    void applyStored();

    AppLocale current() const { return m_current; }

    // Stores `locale` as the preference and switches to it. Switching to
    // the language already shown only stores it.
    void switchTo(AppLocale locale);

signals:
    // After the switch: every widget has already had its LanguageChange.
    void changed(quillvane::AppLocale locale);

private:
    QSettings& m_userDefaults;
    AppTranslator m_translator;
    AppLocale m_current = AppLocale::en;
    bool m_applied = false;
};

} // namespace quillvane
