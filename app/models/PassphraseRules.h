#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>

namespace quillvane {

// What a backup passphrase must be before a sheet lets it through, and how
// strong it looks. A new passphrase (create) needs the minimum length, an
// estimated 60 bits and a matching confirmation; one that opens an
// existing backup (enter) only the length. Characters are counted as the
// backup file's own rule counts them: user-perceived characters.
//
// The estimate is deliberately simple: log2 of the pool of character kinds
// used (26 lower-case, 26 upper-case, 10 digits, 33 others) times the
// length. Twelve lower-case letters (56 bits) are refused, thirteen (61)
// pass, and twelve mixing cases (68) pass.
class PassphraseRules
{
    Q_DECLARE_TR_FUNCTIONS(PassphraseRules)

public:
    enum class Purpose { create, enter };
    // In the order they are checked; the first that applies is shown.
    enum class Problem { tooShort, tooEasy, mismatch };
    // The strength meter's tint: red, orange, green.
    enum class Strength { weak, fair, strong };

    static constexpr double minimumBits = 60;
    static constexpr double fairBits = 40;
    static constexpr double strongBits = 70;
    static constexpr int meterMaximum = 100;

    PassphraseRules() = delete;

    static std::size_t characterCount(QStringView text);
    static double entropyBits(QStringView text);

    static std::optional<Problem> problem(QStringView passphrase, QStringView confirmation, Purpose purpose);
    static QString problemText(Problem problem);

    static Strength strength(double bits);
    // The meter's value: the estimate, capped at meterMaximum.
    static int meterValue(double bits);
    // "56 bits": the estimate truncated to a whole number.
    static QString strengthCaption(double bits);
};

} // namespace quillvane
