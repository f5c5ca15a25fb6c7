/*
 * Generates passwords by drawing characters uniformly from the enabled classes through an
 * injectable 64-bit random source. classes() builds the per-class alphabets. generate() draws one
 * character from each class, fills the rest from their concatenation, then shuffles. Every draw
 * goes through uniformIndex(), which maps a 64-bit value onto a range without bias using
 * multiply().
 */
#include "domain/PasswordGenerator.h"

#include "models/SecureRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace quillvane {

namespace {

struct Product128
{
    std::uint64_t high;
    std::uint64_t low;
};

// 64 × 64 → 128-bit multiplication from 32-bit halves (no compiler
// extensions needed).
Product128 multiply(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    // Each term is below 2^32, so the sum of three fits in 64 bits; its top half is the carry into
    // the high word.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

std::string withoutAmbiguous(std::string_view characters)
{
    std::string kept;
    for (const char c : characters)
        if (PasswordGenerator::ambiguousCharacters.find(c) == std::string_view::npos)
            kept.push_back(c);
    return kept;
}

} // namespace

std::vector<std::string> PasswordGenerator::Options::classes() const
{
    const std::array<std::pair<bool, std::string_view>, 4> table{{
        {lowercase, lowercaseCharacters},
        {uppercase, uppercaseCharacters},
        {digits, digitCharacters},
        {symbols, symbolCharacters},
    }};
    std::vector<std::string> result;
    for (const auto& [enabled, characters] : table) {
        if (!enabled)
            continue;
        // With excludeAmbiguous set, the digits class becomes "23456789".
        std::string chosen = excludeAmbiguous ? withoutAmbiguous(characters) : std::string(characters);
        if (!chosen.empty())
            result.push_back(std::move(chosen));
    }
    return result;
}

PasswordGenerator::RandomSource PasswordGenerator::secureRandomSource()
{
    return [] {
        std::uint64_t value = 0;
        // The 64-bit value is filled in place through a byte view of its own storage.
        fillSecureRandom({reinterpret_cast<std::uint8_t*>(&value), sizeof value});
        return value;
    };
}

std::uint64_t PasswordGenerator::uniformIndex(std::uint64_t n, const RandomSource& random)
{
    if (n == 0)
        throw std::invalid_argument("uniformIndex needs at least one choice");
    // (2^64 − n) mod n, computed in 64-bit arithmetic as (−n) mod n.
    const std::uint64_t threshold = (0 - n) % n;
    for (;;) {
        const Product128 product = multiply(random(), n);
        if (product.low >= threshold)
            return product.high;
    }
}

SecretBytes PasswordGenerator::generate(const Options& options)
{
    return generate(options, secureRandomSource());
}

SecretBytes PasswordGenerator::generate(const Options& options, const RandomSource& random)
{
    const std::vector<std::string> classes = options.classes();
    if (classes.empty())
        return {};
    const auto target = static_cast<std::size_t>(
        std::max<std::int64_t>(options.length, static_cast<std::int64_t>(classes.size())));

    std::string pool;
    for (const std::string& characters : classes)
        pool += characters;

    // Built in place in the wiping buffer, so no other copy of the password
    // is left behind.
    SecretBytes password = SecretBytes::zeroed(target);
    const std::span<std::uint8_t> out = password.mutableView();
    std::size_t filled = 0;
    // Drawing one character per class first guarantees that each class appears; the shuffle below
    // then moves these characters off the first positions.
    for (const std::string& characters : classes)
        out[filled++] = static_cast<std::uint8_t>(characters[uniformIndex(characters.size(), random)]);
    while (filled < target)
        out[filled++] = static_cast<std::uint8_t>(pool[uniformIndex(pool.size(), random)]);

    // Fisher–Yates: swap each position with a uniformly chosen one at or after it.
    for (std::size_t i = 0; i + 1 < target; ++i) {
        const std::size_t j = i + static_cast<std::size_t>(uniformIndex(target - i, random));
        std::swap(out[i], out[j]);
    }
    return password;
}

double PasswordGenerator::entropyBits(const Options& options)
{
    std::size_t poolSize = 0;
    for (const std::string& characters : options.classes())
        poolSize += characters.size();
    if (poolSize == 0)
        return 0;
    // Uses the requested length, not the raised one. With the default options the pool is 26 + 26
    // + 10 + 27 = 89 characters, about 129.5 bits for 20 characters.
    return std::log2(static_cast<double>(poolSize)) * static_cast<double>(options.length);
}

} // namespace quillvane

