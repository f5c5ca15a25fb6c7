#include "shell/AppTranslator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace quillvane {

AppTranslator::AppTranslator(QString catalogueDirectory)
    : m_catalogueDirectory(std::move(catalogueDirectory))
{
}

AppTranslator::~AppTranslator()
{
    remove(m_qt);
    remove(m_application);
}

bool AppTranslator::apply(AppLocale locale)
{
    const QString raw = rawValue(locale);
    QLocale::setDefault(QLocale(raw));

    // Each removal and installation tells the application at once (the
    // tray menu listens there); the last one finds both catalogues of the
    // new language in place.
    remove(m_qt);
    remove(m_application);
    load(m_qt, QStringLiteral("qtbase_") + raw);
    const bool loaded = load(m_application, QStringLiteral("quillvane_") + raw);
    // QApplication posts the change to each window (one event, however
    // many were posted); deliver it now, so every open window shows the new
    // language when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return loaded;
}

bool AppTranslator::load(Catalogue& catalogue, const QString& name)
{
    if (!catalogue.translator.load(name, m_catalogueDirectory)) {
        return false;
    }
    catalogue.installed = QCoreApplication::installTranslator(&catalogue.translator);
    return catalogue.installed;
}

void AppTranslator::remove(Catalogue& catalogue)
{
    if (catalogue.installed) {
        QCoreApplication::removeTranslator(&catalogue.translator);
        catalogue.installed = false;
    }
}

} // namespace quillvane
