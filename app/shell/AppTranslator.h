#pragma once

#include "shell/AppLocale.h"

#include <QString>
#include <QTranslator>

namespace quillvane {

// Puts the interface language into effect for the whole application: our
// catalogue ":/i18n/quillvane_<lang>.qm" for every tr() lookup, the
// catalogue of Qt's own texts ":/i18n/qtbase_<lang>.qm" (dialog buttons,
// the file dialog, the context menu of text fields; Debian ships none for
// Vietnamese, so it is ours), and the matching default QLocale for numbers
// and dates. A missing or unreadable catalogue leaves the English source
// texts in place. Applying again switches language: every widget gets its
// LanguageChange before apply() returns.
class AppTranslator
{
public:
    // `catalogueDirectory` is where the catalogues live; tests point it
    // elsewhere to see the fallback.
    explicit AppTranslator(QString catalogueDirectory = QStringLiteral(":/i18n"));
    ~AppTranslator();

    AppTranslator(const AppTranslator&) = delete;
    AppTranslator& operator=(const AppTranslator&) = delete;

    // Returns whether our catalogue for `locale` was found and installed
    // (English has only plural forms; Qt's texts need none for it).
    bool apply(AppLocale locale);

private:
    // One catalogue, installed while it holds a language.
    struct Catalogue
    {
        QTranslator translator;
        bool installed = false;
    };
    bool load(Catalogue& catalogue, const QString& name);
    static void remove(Catalogue& catalogue);

    QString m_catalogueDirectory;
    Catalogue m_application;
    Catalogue m_qt;
};

} // namespace quillvane
