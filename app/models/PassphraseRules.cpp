/*
 * Implements the passphrase checks and the strength estimate as stateless static functions.
 * characterCount feeds both entropyBits and the length test, problem runs the checks in a fixed
 * order, and strength, meterValue and strengthCaption turn a bit estimate into the meter's tint,
 * value and label.
 */
#include "models/PassphraseRules.h"

#include "common/SecretText.h"
#include "crypto/BackupCrypto.h"
#include "crypto/CharacterCount.h"

#include <QChar>

#include <algorithm>
#include <cmath>

namespace quillvane {

namespace {

// Covers all three Unicode mark categories; entropyBits skips these so that an accent adds no
// character class.
bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

} // namespace

std::size_t PassphraseRules::characterCount(QStringView text)
{
    // Through wiped UTF-8, the form the backup's own length rule reads.
    const SecretBytes utf8 = toSecretBytes(text);
    return userPerceivedCharacterCount(textView(utf8));
}

double PassphraseRules::entropyBits(QStringView text)
{
    if (text.isEmpty()) {
        return 0;
    }
    bool lower = false;
    bool upper = false;
    bool digit = false;
    bool other = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is joined into one code point, so a character outside the BMP is
        // classified once. An unpaired surrogate is classified on its own, and as it is no letter
        // it marks `other`.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // A combining accent belongs to the letter before it.
        if (isMark(c)) {
            continue;
        }
        if (QChar::isLower(c)) {
            lower = true;
        } else if (QChar::isUpper(c)) {
            upper = true;
        } else if (QChar::isNumber(c)) {
            digit = true;
        } else if (!QChar::isLetter(c)) {
            other = true;
        }
    }
    // Example: "abc1" marks lower and digit, so the pool is 36 and the estimate is log2(36) × 4 ≈
    // 20.7 bits.
    const int pool = (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) + (other ? 33 : 0);
    // The length is the perceived character count, so an accented letter counts once. std::max
    // keeps log2 defined when only marks and caseless letters were seen: the pool is then 0 and
    // the result is 0 bits.
    return std::log2(double(std::max(pool, 1))) * double(characterCount(text));
}

std::optional<PassphraseRules::Problem> PassphraseRules::problem(QStringView passphrase, QStringView confirmation,
                                                                 Purpose purpose)
{
    // Length is checked first, so an empty or short entry reports tooShort before anything else.
    // Entering an existing backup stops right after this check.
    if (characterCount(passphrase) < BackupCrypto::minimumPassphraseLength) {
        return Problem::tooShort;
    }
    if (purpose == Purpose::enter) {
        return std::nullopt;
    }
    if (entropyBits(passphrase) < minimumBits) {
        return Problem::tooEasy;
    }
    // Compared only once the passphrase itself has passed, so a mismatch never hides a weaker
    // passphrase.
    if (passphrase != confirmation) {
        return Problem::mismatch;
    }
    return std::nullopt;
}

QString PassphraseRules::problemText(Problem problem)
{
    switch (problem) {
    case Problem::tooShort:
        return tr("At least %L1 characters.").arg(BackupCrypto::minimumPassphraseLength);
    case Problem::tooEasy:
        return tr("Too easy to guess — make it longer or mix in more kinds of characters.");
    case Problem::mismatch:
        return tr("The two entries don't match.");
    }
    return {};
}

PassphraseRules::Strength PassphraseRules::strength(double bits)
{
    // Under 40 bits is weak, 40 up to just under 70 is fair, and 70 or more is strong; for
    // example, 61 bits is fair.
    if (bits < fairBits) {
        return Strength::weak;
    }
    return bits < strongBits ? Strength::fair : Strength::strong;
}

int PassphraseRules::meterValue(double bits)
{
    return int(std::min(bits, double(meterMaximum)));
}

QString PassphraseRules::strengthCaption(double bits)
{
    return tr("%n bits", nullptr, int(bits));
}

} // namespace quillvane
