#include "shell/AppTranslator.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillvane {

AppTranslator::AppTranslator(QString catalogueDirectory)
    : m_catalogueDirectory(std::move(catalogueDirectory))
{
}

AppTranslator::~AppTranslator()
{
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
    }
}

bool AppTranslator::apply(AppLocale locale)
{
    const QString raw = rawValue(locale);
    QLocale::setDefault(QLocale(raw));

    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    if (!m_translator.load(QStringLiteral("quillvane_") + raw, m_catalogueDirectory)) {
        return false;
    }
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}

} // namespace quillvane
