#pragma once

#include "models/SymbolIcons.h"

#include <QString>

#include <array>
#include <optional>

namespace quillvane {

// The sections of the settings screen, in display order. The raw values
// ("general", "security", "backup", "appearance") name them in code and tests.
enum class SettingsSection { general, security, backup, appearance };

inline constexpr std::array<SettingsSection, 4> allSettingsSections{
    SettingsSection::general, SettingsSection::security, SettingsSection::backup, SettingsSection::appearance};

QString rawValue(SettingsSection section);
std::optional<SettingsSection> settingsSectionFromRaw(const QString& raw);

// "General" (translated) and its picture.
QString settingsSectionTitle(SettingsSection section);
Symbol settingsSectionSymbol(SettingsSection section);

} // namespace quillvane
