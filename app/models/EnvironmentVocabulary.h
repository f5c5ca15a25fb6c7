#pragma once

#include "models/DeploymentEnvironment.h"

#include <QColor>
#include <QString>

namespace quillvane {

// How deployment environments are named ("Production", translated) and the
// colour of their dot in item rows and headers.
QString environmentTitle(DeploymentEnvironment environment);
QColor environmentColor(DeploymentEnvironment environment);

} // namespace quillvane
