#pragma once

#include "models/SecretBytes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// Random passwords from the chosen character classes, with at least one
// character of every enabled class.
class PasswordGenerator
{
public:
    struct Options
    {
        // The generator screen's starting values.
        std::int64_t length = 20;
        bool lowercase = true;
        bool uppercase = true;
        bool digits = true;
        bool symbols = true;
        bool excludeAmbiguous = false;

        // Enabled classes in the fixed order lowercase, uppercase, digits,
        // symbols, ambiguous characters removed on request, empty ones dropped.
        std::vector<std::string> classes() const;

        bool operator==(const Options&) const = default;
    };

    // Offered by the length control, bounds included; generate() does not
    // clamp.
    struct LengthRange
    {
        std::int64_t lowerBound;
        std::int64_t upperBound;
    };
    static constexpr LengthRange lengthRange{8, 64};

    static constexpr std::string_view lowercaseCharacters = "abcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view uppercaseCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view digitCharacters = "0123456789";
    static constexpr std::string_view symbolCharacters = "!@#$%^&*()-_=+[]{};:,.<>?/~";
    static constexpr std::string_view ambiguousCharacters = "0O1lI|";

    // Uniform 64-bit values. Tests inject a seeded or scripted source.
    using RandomSource = std::function<std::uint64_t()>;
    // The kernel's secure random generator (getrandom).
    static RandomSource secureRandomSource();

    // Empty when no class is enabled. The length is raised to the number of
    // enabled classes when it is below it.
    static SecretBytes generate(const Options& options);
    static SecretBytes generate(const Options& options, const RandomSource& random);

    // log2(pool size) × the requested length; 0 with no class enabled.
    static double entropyBits(const Options& options);

    // A uniform index below `n` (n ≥ 1) without modulo bias: the high half of
    // the 128-bit product value × n, redrawn while the low half is below
    // (2^64 − n) mod n.
    static std::uint64_t uniformIndex(std::uint64_t n, const RandomSource& random);
};

} // namespace quillvane
