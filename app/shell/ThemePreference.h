#pragma once

#include <QString>

class QSettings;

namespace quillvane {

// The colour theme the user picked. The raw values ("system", "light",
// "dark") are what the user defaults store under themePreferenceKey; the
// order is the order in which Settings offers them.
enum class ThemePreference { system, light, dark };

inline constexpr const char* themePreferenceKey = "themePreference";

QString rawValue(ThemePreference theme);
// A text that names no theme (or no text) reads as system.
ThemePreference themePreferenceFromRaw(const QString& raw);

// The title Settings shows for the theme, in the interface language.
QString title(ThemePreference theme);

// The stored preference; system when absent or unrecognised.
ThemePreference storedThemePreference(const QSettings& defaults);
void storeThemePreference(QSettings& defaults, ThemePreference theme);

} // namespace quillvane
