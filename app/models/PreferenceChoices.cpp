/*
 * Builds the option lists of the settings pickers from the policy and preference value arrays.
 * Each stored value is paired with a translated label made when the list is asked for, so a
 * language switch shows up in the next call.
 */
#include "models/PreferenceChoices.h"

#include "domain/AutoLockPolicy.h"
#include "domain/ExpiryPolicy.h"
#include "services/BackupManager.h"
#include "shell/AppPreferences.h"

namespace quillvane {

namespace {

// Keeps the order of the source array. Each value is converted to int for the stored number and
// again for the label function, so every label lambda works on plain ints.
template <typename Values, typename Label>
QList<PreferenceChoice> choicesOf(const Values& values, Label label)
{
    QList<PreferenceChoice> choices;
    for (const auto value : values) {
        choices.push_back({int(value), label(int(value))});
    }
    return choices;
}

} // namespace

QList<PreferenceChoice> PreferenceChoices::idleTimeouts()
{
    return choicesOf(AutoLockPolicy::allIdleTimeouts, [](int seconds) {
        // The int is cast back to the enum so the switch can name each timeout; a value that no
        // case names gets an empty label.
        switch (AutoLockPolicy::IdleTimeout(seconds)) {
        case AutoLockPolicy::IdleTimeout::oneMinute: return tr("1 minute");
        case AutoLockPolicy::IdleTimeout::fiveMinutes: return tr("5 minutes");
        case AutoLockPolicy::IdleTimeout::fifteenMinutes: return tr("15 minutes");
        case AutoLockPolicy::IdleTimeout::thirtyMinutes: return tr("30 minutes");
        case AutoLockPolicy::IdleTimeout::never: return tr("Never");
        }
        return QString();
    });
}

QList<PreferenceChoice> PreferenceChoices::clipboardSeconds()
{
    // Passing %n with a count lets tr pick the language's plural form.
    return choicesOf(AppPreferences::clipboardSecondsChoices, [](int n) { return tr("%n seconds", nullptr, n); });
}

QList<PreferenceChoice> PreferenceChoices::revealSeconds()
{
    return choicesOf(AppPreferences::revealSecondsChoices, [](int n) { return tr("%n seconds", nullptr, n); });
}

QList<PreferenceChoice> PreferenceChoices::authReuseSeconds()
{
    return choicesOf(AppPreferences::authReuseSecondsChoices,
                     [](int n) { return n == 0 ? tr("Every reveal asks") : tr("%n seconds", nullptr, n); });
}

QList<PreferenceChoice> PreferenceChoices::expiryDays()
{
    // 0 turns expiry off, so it is labelled "Never" instead of "0 days".
    return choicesOf(ExpiryPolicy::choices, [](int n) { return n == 0 ? tr("Never") : tr("%n days", nullptr, n); });
}

QList<PreferenceChoice> PreferenceChoices::backupKeepCounts()
{
    return choicesOf(BackupManager::keepCounts, [](int n) { return tr("%n backups", nullptr, n); });
}

} // namespace quillvane
