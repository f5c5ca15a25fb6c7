#include "models/DeploymentEnvironment.h"

namespace quillvane {

std::string_view rawValue(DeploymentEnvironment environment)
{
    switch (environment) {
    case DeploymentEnvironment::dev: return "dev";
    case DeploymentEnvironment::staging: return "staging";
    case DeploymentEnvironment::prod: return "prod";
    }
    return {};
}

std::optional<DeploymentEnvironment> deploymentEnvironmentFromRaw(std::string_view raw)
{
    for (DeploymentEnvironment e : allDeploymentEnvironments)
        if (rawValue(e) == raw)
            return e;
    return std::nullopt;
}

std::string_view title(DeploymentEnvironment environment)
{
    switch (environment) {
    case DeploymentEnvironment::dev: return "Development";
    case DeploymentEnvironment::staging: return "Staging";
    case DeploymentEnvironment::prod: return "Production";
    }
    return {};
}

} // namespace quillvane
