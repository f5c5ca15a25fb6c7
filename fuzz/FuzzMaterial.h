#pragma once

// The fixed keys, passphrases and framings that the seed generator and the
// fuzz targets share, so a target can tell a genuine input from a forged one.

#include "crypto/BackupCrypto.h"
#include "crypto/HPKEEnvelope.h"
#include "crypto/P256PrivateKey.h"
#include "crypto/SealedSecret.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane::fuzz {

// ---- backup files -----------------------------------------------------------

inline constexpr std::string_view backupPassphrase = "correct horse battery staple";
inline constexpr std::string_view wrongPassphrase = "correct horse battery stapler";
// Seeds use one round; a file asking for more than this is only parsed, so
// a mutated round count cannot slow the run down.
inline constexpr std::int64_t seedIterations = 1;
inline constexpr std::int64_t maximumFuzzIterations = 64;

// ---- sealed values ----------------------------------------------------------

// The vault key every sealed-value seed is sealed to.
inline P256PrivateKey vaultKey()
{
    std::array<std::uint8_t, P256PrivateKey::scalarSize> scalar{};
    for (std::size_t i = 0; i < scalar.size(); ++i)
        scalar[i] = std::uint8_t(i + 1);
    return P256PrivateKey::fromScalar(scalar);
}

struct GenuineSealedValue
{
    std::string blobId;
    SealedSecret sealed;
    std::string plaintext;
};

// The sealed values the seeds hold, sealed with fixed ephemeral keys so that
// the generator and the target compute the same bytes.
inline std::vector<GenuineSealedValue> genuineSealedValues()
{
    const std::array<std::pair<std::string_view, std::string_view>, 4> values{{
        {"0B2C6E0A-8F1D-4E57-9A0B-1C2D3E4F5A6B", "sk_live_51HxyzExampleValue"},
        {"5D7F9A1B-2C3D-4E5F-8A9B-0C1D2E3F4A5B", ""},
        {"A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D", "M\xe1\xba\xadt kh\xe1\xba\xa9u \xf0\x9f\x94\x91 \n\t\"quoted\""},
        {"FFFFFFFF-0000-4000-8000-000000000000", std::string_view("\x00\x01\xfe\xff", 4)},
    }};
    const P256PrivateKey key = vaultKey();
    std::vector<GenuineSealedValue> out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& [blobId, plaintext] = values[i];
        const std::string ikm = "quillvane fuzz seed " + std::to_string(i);
        const auto ephemeral = HPKEEnvelope::deriveKeyPair(
            std::span(reinterpret_cast<const std::uint8_t*>(ikm.data()), ikm.size()));
        const auto info = HPKEEnvelope::info(blobId);
        const auto sender = HPKEEnvelope::setupBaseSender(key.publicKey(), info, ephemeral);
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(plaintext.data()), plaintext.size());
        out.push_back({std::string(blobId),
                       SealedSecret{{sender.enc.begin(), sender.enc.end()}, sender.context.sealFirst({}, bytes)},
                       std::string(plaintext)});
    }
    return out;
}

// A sealed value as the target reads it:
//   id length (1 byte) || blob id || enc length (2 bytes, big-endian) || enc || ciphertext
// Missing parts are empty.
struct SealedValueInput
{
    std::string blobId;
    SealedSecret sealed;
};

inline std::vector<std::uint8_t> frameSealedValue(const std::string& blobId, const SealedSecret& sealed)
{
    std::vector<std::uint8_t> out;
    out.push_back(std::uint8_t(blobId.size()));
    out.insert(out.end(), blobId.begin(), blobId.end());
    out.push_back(std::uint8_t(sealed.encapsulatedKey.size() >> 8));
    out.push_back(std::uint8_t(sealed.encapsulatedKey.size()));
    out.insert(out.end(), sealed.encapsulatedKey.begin(), sealed.encapsulatedKey.end());
    out.insert(out.end(), sealed.ciphertext.begin(), sealed.ciphertext.end());
    return out;
}

inline SealedValueInput unframeSealedValue(std::span<const std::uint8_t> data)
{
    SealedValueInput input;
    const auto take = [&](std::size_t count) {
        const auto part = data.first(std::min(count, data.size()));
        data = data.subspan(part.size());
        return part;
    };
    const auto idLength = take(1);
    const auto id = take(idLength.empty() ? 0 : idLength[0]);
    input.blobId.assign(id.begin(), id.end());
    const auto encLength = take(2);
    const std::size_t encSize = encLength.size() == 2 ? (std::size_t(encLength[0]) << 8) | encLength[1] : 0;
    const auto enc = take(encSize);
    input.sealed.encapsulatedKey.assign(enc.begin(), enc.end());
    input.sealed.ciphertext.assign(data.begin(), data.end());
    return input;
}

// ---- hot-key settings -------------------------------------------------------

// The two stored texts of the shortcut: a flags byte (bit 0: the key code is
// stored, bit 1: the modifiers are), then the key code's text, a line feed
// and the modifiers' text.
struct HotKeyTexts
{
    std::optional<std::string> keyCode;
    std::optional<std::string> modifiers;
};

inline std::vector<std::uint8_t> frameHotKeyTexts(const HotKeyTexts& texts)
{
    std::vector<std::uint8_t> out{std::uint8_t((texts.keyCode ? 1 : 0) | (texts.modifiers ? 2 : 0))};
    const std::string body = texts.keyCode.value_or("") + "\n" + texts.modifiers.value_or("");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline HotKeyTexts unframeHotKeyTexts(std::span<const std::uint8_t> data)
{
    if (data.empty())
        return {};
    const std::uint8_t flags = data[0];
    const std::string body(data.begin() + 1, data.end());
    const std::size_t split = body.find('\n');
    HotKeyTexts texts;
    if (flags & 1)
        texts.keyCode = body.substr(0, split);
    if (flags & 2)
        texts.modifiers = split == std::string::npos ? std::string() : body.substr(split + 1);
    return texts;
}

} // namespace quillvane::fuzz
