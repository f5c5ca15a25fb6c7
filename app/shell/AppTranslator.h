#pragma once

#include "shell/AppLocale.h"

#include <QString>
#include <QTranslator>

namespace quillvane {

// Puts the interface language into effect for the whole application: the
// translation catalogue ":/i18n/quillvane_<lang>.qm" for every tr() lookup
// and the matching default QLocale for numbers and dates. A missing or
// unreadable catalogue leaves the English source texts in place. Applying
// again switches language; Qt then sends LanguageChange to every widget.
class AppTranslator
{
public:
    // `catalogueDirectory` is where the catalogues live; tests point it
    // elsewhere to see the fallback.
    explicit AppTranslator(QString catalogueDirectory = QStringLiteral(":/i18n"));
    ~AppTranslator();

    AppTranslator(const AppTranslator&) = delete;
    AppTranslator& operator=(const AppTranslator&) = delete;

    // Returns whether a catalogue for `locale` was found and installed.
    bool apply(AppLocale locale);

private:
    QString m_catalogueDirectory;
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace quillvane
