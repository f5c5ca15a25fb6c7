/*
 * Mirrors Qt's application state as a single active flag, seeded at construction and updated from
 * applicationStateChanged.
 */
#include "platform/QtApplicationActivity.h"

#include <QGuiApplication>

namespace quillvane {

QtApplicationActivity::QtApplicationActivity(QObject* parent)
    : ApplicationActivity(parent)
    , m_active(QGuiApplication::applicationState() == Qt::ApplicationActive)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        // Emits only on a real flip: going from Inactive to Hidden leaves the flag false and emits
        // nothing.
        if (active != m_active) {
            m_active = active;
            emit activeChanged(active);
        }
    });
}

} // namespace quillvane
