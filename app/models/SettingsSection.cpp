/*
 * Maps each settings section to a stable raw string, a translated title and a symbol, and parses a
 * raw string back into a section. Parsing tries every entry of allSettingsSections against
 * rawValue, so both directions come from the one switch.
 */
#include "models/SettingsSection.h"

#include <QCoreApplication>

namespace quillvane {

QString rawValue(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return QStringLiteral("general");
    case SettingsSection::security: return QStringLiteral("security");
    case SettingsSection::backup: return QStringLiteral("backup");
    case SettingsSection::appearance: return QStringLiteral("appearance");
    }
    // Reached only for a value outside the four enum cases. It falls back to the general section's
    // raw value.
    return QStringLiteral("general");
}

std::optional<SettingsSection> settingsSectionFromRaw(const QString& raw)
{
    // Scans the four sections in order. An unknown or empty string gives nullopt, and the match is
    // case-sensitive, so "General" does not parse.
    for (const SettingsSection section : allSettingsSections) {
        if (raw == rawValue(section)) {
            return section;
        }
    }
    return std::nullopt;
}

QString settingsSectionTitle(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return QCoreApplication::translate("SettingsSection", "General");
    case SettingsSection::security: return QCoreApplication::translate("SettingsSection", "Security");
    case SettingsSection::backup: return QCoreApplication::translate("SettingsSection", "Backup");
    case SettingsSection::appearance: return QCoreApplication::translate("SettingsSection", "Appearance");
    }
    return {};
}

Symbol settingsSectionSymbol(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return Symbol::gearshape;
    case SettingsSection::security: return Symbol::lockShield;
    case SettingsSection::backup: return Symbol::externaldrive;
    case SettingsSection::appearance: return Symbol::paintpalette;
    }
    return Symbol::gearshape;
}

} // namespace quillvane
