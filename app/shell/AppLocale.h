#pragma once

#include <QLocale>
#include <QString>

#include <optional>

class QSettings;

namespace quillvane {

// The interface languages. The raw values ("en", "vi") are what the user
// defaults store under languagePreferenceKey and what names the translation
// catalogues.
enum class AppLocale { en, vi };

inline constexpr const char* languagePreferenceKey = "languagePreference";

QString rawValue(AppLocale locale);
std::optional<AppLocale> appLocaleFromRaw(const QString& raw);

// Vietnamese when the system locale's language is Vietnamese, else English
// (also for a locale without a language, such as C).
AppLocale systemDefaultAppLocale(const QLocale& system = QLocale::system());

// The language in effect: the stored preference when it names a language,
// otherwise the system default at the time of reading.
AppLocale appLocaleInEffect(const QSettings& defaults, const QLocale& system = QLocale::system());

} // namespace quillvane
