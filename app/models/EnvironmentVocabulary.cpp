/*
 * Maps each deployment environment to a translated title and a named dot colour, with one switch
 * per function and a fallback after it.
 */
#include "models/EnvironmentVocabulary.h"

#include "models/NamedColor.h"

#include <QCoreApplication>

namespace quillvane {

QString environmentTitle(DeploymentEnvironment environment)
{
    switch (environment) {
    case DeploymentEnvironment::dev: return QCoreApplication::translate("EnvironmentVocabulary", "Development");
    case DeploymentEnvironment::staging: return QCoreApplication::translate("EnvironmentVocabulary", "Staging");
    case DeploymentEnvironment::prod: return QCoreApplication::translate("EnvironmentVocabulary", "Production");
    }
    // This is reached only for a value outside the three listed cases, and it gives an empty
    // title.
    return {};
}

QColor environmentColor(DeploymentEnvironment environment)
{
    switch (environment) {
    case DeploymentEnvironment::dev: return color(NamedColor::blue);
    case DeploymentEnvironment::staging: return color(NamedColor::orange);
    case DeploymentEnvironment::prod: return color(NamedColor::red);
    }
    // A value outside the listed cases gets the secondary colour rather than any environment
    // colour.
    return color(NamedColor::secondary);
}

} // namespace quillvane
