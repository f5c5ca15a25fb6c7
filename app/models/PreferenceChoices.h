#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace quillvane {

// One option of a settings picker: the stored number and its label.
struct PreferenceChoice
{
    int value = 0;
    QString label;

    bool operator==(const PreferenceChoice&) const = default;
};

// The options the settings pickers offer, in order, labelled in the
// interface language of the moment. The values are exactly the ones the
// preferences accept from storage.
class PreferenceChoices
{
    Q_DECLARE_TR_FUNCTIONS(PreferenceChoices)

public:
    PreferenceChoices() = delete;

    // Seconds: 1, 5, 15, 30 minutes, then 0 for never.
    static QList<PreferenceChoice> idleTimeouts();
    static QList<PreferenceChoice> clipboardSeconds();
    static QList<PreferenceChoice> revealSeconds();
    // 0 ("Every reveal asks"), then the reuse times.
    static QList<PreferenceChoice> authReuseSeconds();
    // Days; 0 is "Never".
    static QList<PreferenceChoice> expiryDays();
    static QList<PreferenceChoice> backupKeepCounts();
};

} // namespace quillvane
