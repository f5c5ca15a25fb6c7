#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillvane {

enum class DeploymentEnvironment { dev, staging, prod };

inline constexpr std::array<DeploymentEnvironment, 3> allDeploymentEnvironments{
    DeploymentEnvironment::dev, DeploymentEnvironment::staging, DeploymentEnvironment::prod};

std::string_view rawValue(DeploymentEnvironment environment);
std::optional<DeploymentEnvironment> deploymentEnvironmentFromRaw(std::string_view raw);
// English title; the application translates it.
std::string_view title(DeploymentEnvironment environment);

} // namespace quillvane
