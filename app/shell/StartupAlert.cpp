/*
 * Fills the launch-failure alert: a translated heading and Quit button around the failure text as
 * given.
 */
#include "shell/StartupAlert.h"

namespace quillvane {

StartupAlert StartupAlert::forFailure(const QString& startupFailure)
{
    return StartupAlert{
        tr("Quillvane can't open the vault"),
        startupFailure,
        tr("Quit"),
    };
}

} // namespace quillvane
