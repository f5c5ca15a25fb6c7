/*
 * Tests the backup format: a 4-byte big-endian header length, the JSON header text, a 12-byte
 * nonce, then the sealed payload with a 16-byte tag, where the header text is authenticated along
 * with the payload. Files are made either by the fixed-input encrypt (fixed salt, nonce and a low
 * round count) or by hand through sealWithHeaderText, which lets headers the writer never emits be
 * sealed correctly. Parameterised suites feed malformed files, version mismatches and passphrases
 * of different lengths, checking which BackupError code each raises, and samples from another
 * implementation are read from the test-data directory.
 */
#include "crypto/BackupCrypto.h"
#include "crypto/Base64.h"
#include "core/crypto/Hex.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

using namespace quillvane;
using namespace std::chrono;
using quillvane::test::bytesOf;
using quillvane::test::fromHex;
using quillvane::test::toHex;

namespace {

const std::string passphrase = "correct horse battery staple";
// Whole seconds, so the value equals what a header reads back.
const Timestamp createdAt = sys_days{2025y / January / 31} + 9h + 5min;
// Few rounds keep the many decryptions below fast; the round count is read
// from each file, so this exercises the same path as 600000.
constexpr std::int64_t fastIterations = 1000;
// With the fixed salt, a fixed nonce makes encryption deterministic, so whole files can be
// compared byte for byte.
constexpr std::array<std::uint8_t, 12> fixedNonce = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

std::vector<std::uint8_t> fixedSalt()
{
    // The bytes run 0xF0 to 0xFF, then wrap in uint8_t: at i = 16, 0xF0 + 16 is 0x100, which
    // becomes 0x00, up to 0x0F at i = 31.
    std::vector<std::uint8_t> salt(32);
    for (std::size_t i = 0; i < salt.size(); ++i)
        salt[i] = std::uint8_t(0xF0 + i); // encodes with "+" and "/" in the text
    return salt;
}

BackupCrypto::Header fastHeader(std::int64_t itemCount = 3)
{
    // Fields in order: format, version, kdf, iterations, salt, createdAt, itemCount.
    return {"zemsecret", 1, "pbkdf2-sha256", fastIterations, fixedSalt(), createdAt, itemCount};
}

std::vector<std::uint8_t> fastFile(std::string_view payload)
{
    return BackupCrypto::encrypt(SecretBytes::fromText(payload), passphrase, fastHeader(), fixedNonce);
}

// Sums the sizes first so the output is allocated once, then copies each part after the last.
std::vector<std::uint8_t> joined(std::initializer_list<std::span<const std::uint8_t>> parts)
{
    std::size_t size = 0;
    for (const auto part : parts)
        size += part.size();
    std::vector<std::uint8_t> out(size);
    auto cursor = out.begin();
    for (const auto part : parts)
        cursor = std::copy(part.begin(), part.end(), cursor);
    return out;
}

std::array<std::uint8_t, 4> bigEndian32(std::size_t value)
{
    // Most significant byte first: 300 gives {0, 0, 1, 44}.
    return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

// A file around arbitrary header text, sealed by the layout rules, for
// headers the writer would never produce.
std::vector<std::uint8_t> sealWithHeaderText(std::string_view headerText, std::string_view payload,
                                             std::string_view key = passphrase)
{
    // The key comes from the fixed salt and round count, so the header text must carry those same
    // values or decryption fails to authenticate.
    const SecretBytes derived = BackupCrypto::deriveKey(key, fixedSalt(), std::uint32_t(fastIterations));
    // The sealed output is the payload's length plus the 16-byte tag.
    std::vector<std::uint8_t> sealed(payload.size() + 16);
    AesGcm::seal(derived.view(), fixedNonce, bytesOf(headerText), bytesOf(payload), sealed);
    // Same layout as the writer: length, header text, nonce, sealed bytes.
    return joined({bigEndian32(headerText.size()), bytesOf(headerText), fixedNonce, sealed});
}

std::string canonicalHeaderText()
{
    return BackupCrypto::encodeHeader(fastHeader());
}

// The canonical header with one key's value text replaced (or the key
// removed when `value` is empty).
std::string headerWith(const std::string& key, const std::string& value)
{
    // ordered_json keeps the canonical key order, so only the changed key differs. The value is
    // parsed as JSON, so a string must be passed with its quotes.
    auto json = nlohmann::ordered_json::parse(canonicalHeaderText());
    if (value.empty())
        json.erase(key);
    else
        json[key] = nlohmann::ordered_json::parse(value);
    return json.dump();
}

// Exceptions other than BackupError pass through uncaught.
BackupError::Code errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const BackupError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no BackupError";
    // When nothing was thrown, the recorded failure already fails the test, and passphraseTooShort
    // only gives the caller a value to compare.
    return BackupError::Code::passphraseTooShort;
}

// ---- layout and header -------------------------------------------------------

TEST(BackupCrypto, FixedInputFormIsByteIdenticalAndFollowsTheLayout)
{
    // A newline and a multi-byte character, so the payload's byte length differs from its
    // character count.
    const auto payload = std::string("{\"version\":1}\nline two ✓");
    const auto file = fastFile(payload);
    EXPECT_EQ(file, fastFile(payload));

    // Keys sorted by name, no spaces, createdAt in whole seconds with a Z suffix.
    const std::string expectedHeader =
        R"({"createdAt":"2025-01-31T09:05:00Z","format":"zemsecret","itemCount":3,"iterations":1000,)"
        R"("kdf":"pbkdf2-sha256","salt":"8PHy8/T19vf4+fr7/P3+/wABAgMEBQYHCAkKCwwNDg8=","version":1})";
    // 4 length bytes + header + 12 nonce bytes + payload + 16 tag bytes.
    ASSERT_EQ(file.size(), 4 + expectedHeader.size() + 12 + payload.size() + 16);
    EXPECT_EQ(toHex(std::span(file).first(4)), toHex(bigEndian32(expectedHeader.size())));
    EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 4 + std::ptrdiff_t(expectedHeader.size())), expectedHeader);
    EXPECT_EQ(toHex(std::span(file).subspan(4 + expectedHeader.size(), 12)), toHex(fixedNonce));
    // Ciphertext and tag as Python's cryptography package computes them from
    // the same inputs: fixed across runs and implementations.
    EXPECT_EQ(toHex(std::span(file).subspan(4 + expectedHeader.size() + 12)),
              "32d6abeac2d4f4784833f207a21c2fd72ba4a142f19b92fbad71c2de0e9526b37666e14de57a78973ed8");
    EXPECT_EQ(BackupCrypto::decrypt(file, passphrase).string(), payload);
}

TEST(BackupCrypto, HeaderWritesWholeSecondsAndReadsBack)
{
    auto header = fastHeader(42);
    // Adds 999 ms, which the header drops, so it reads back equal to fastHeader(42) exactly.
    header.createdAt += 999ms;
    const auto file = BackupCrypto::encrypt(SecretBytes::fromText("{}"), passphrase, header, fixedNonce);
    auto expected = fastHeader(42); // the fraction is not written
    EXPECT_EQ(BackupCrypto::readHeader(file), expected);
}

TEST(BackupCrypto, EncryptionsDifferInSaltAndNonceAndBothDecrypt)
{
    const auto payload = SecretBytes::fromText(R"({"items":[],"version":1})");
    // The default form draws a fresh salt and nonce each call and uses 600000 rounds; only the
    // passphrase, item count and time are given.
    const auto first = BackupCrypto::encrypt(payload, passphrase, 0, createdAt);
    const auto second = BackupCrypto::encrypt(payload, passphrase, 0, createdAt);
    EXPECT_NE(first, second);

    const auto header = BackupCrypto::readHeader(first);
    EXPECT_EQ(header.format, "zemsecret");
    EXPECT_EQ(header.version, 1);
    EXPECT_EQ(header.kdf, "pbkdf2-sha256");
    EXPECT_EQ(header.iterations, 600000);
    EXPECT_EQ(header.salt.size(), 32u);
    EXPECT_EQ(header.createdAt, createdAt);
    EXPECT_NE(header.salt, BackupCrypto::readHeader(second).salt);
    EXPECT_TRUE(BackupCrypto::decrypt(first, passphrase).isEqual(payload));
    EXPECT_TRUE(BackupCrypto::decrypt(second, passphrase).isEqual(payload));
}

TEST(BackupCrypto, ReaderTakesAnyValidJsonWithTheSevenKeys)
{
    // Spaces, a newline, keys in another order, escaped slashes in the salt and an unknown nested
    // key: JSON decoding turns "\/" into "/", so the salt matches the fixed one.
    const std::string loose = "{ \"version\" : 1,\n \"salt\": \"8PHy8\\/T19vf4+fr7\\/P3+\\/wABAgMEBQYHCAkKCwwNDg8=\","
                              " \"kdf\": \"pbkdf2-sha256\", \"format\": \"zemsecret\", \"iterations\": 1000,"
                              " \"itemCount\": 3, \"createdAt\": \"2025-01-31T09:05:00Z\","
                              " \"extra\": {\"nested\": [1, 2]} }\n";
    // Sealed by hand because the writer never produces this text.
    const auto file = sealWithHeaderText(loose, "payload");
    EXPECT_EQ(BackupCrypto::readHeader(file), fastHeader());
    EXPECT_EQ(BackupCrypto::decrypt(file, passphrase).string(), "payload");
}

// ---- refusing files ----------------------------------------------------------

struct RefusedCase
{
    std::string name;
    std::vector<std::uint8_t> file;
};

std::vector<std::uint8_t> bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Room for a nonce and a tag after the header.
std::vector<std::uint8_t> withTrailer(std::vector<std::uint8_t> file)
{
    // 28 bytes are exactly a 12-byte nonce and a 16-byte tag, so only the header can be at fault.
    const std::vector<std::uint8_t> trailer(28, 0xAB);
    return joined({file, trailer});
}

std::vector<std::uint8_t> headerFile(const std::string& headerText)
{
    return withTrailer(joined({bigEndian32(headerText.size()), bytesOf(headerText)}));
}

std::vector<RefusedCase> notABackupCases()
{
    std::vector<RefusedCase> cases = {
        {"emptyFile", {}},
        {"fourBytes", {0, 0, 0, 1}},
        {"fourZeroBytesFirst", withTrailer({0, 0, 0, 0, '{', '}'})},
        {"lengthBeyondTheEnd", {0, 0, 1, 0, '{', '}'}},
        {"lengthOneByteBeyondTheEnd", [] {
             // Keeps all but the header's last byte and drops the trailer, so the length claims
             // one byte more than the file holds.
             auto file = headerFile(canonicalHeaderText());
             file.resize(4 + canonicalHeaderText().size() - 1);
             return file;
         }()},
        {"plainJsonTextFile", bytes(canonicalHeaderText())},
        {"headerNotJson", headerFile("zemsecret v1")},
        {"headerJsonArray", headerFile("[1,2,3]")},
        {"headerTruncatedJson", headerFile(canonicalHeaderText().substr(0, 40))},
        {"headerNotUtf8", headerFile("{\"format\":\"zem\xFFsecret\"}")},
        {"formatOther", headerFile(headerWith("format", "\"zemsecret2\""))},
        {"formatNotAString", headerFile(headerWith("format", "1"))},
        {"versionAsString", headerFile(headerWith("version", "\"1\""))},
        {"versionFractional", headerFile(headerWith("version", "1.5"))},
        {"versionBeyondInt64", headerFile(headerWith("version", "18446744073709551615"))},
        {"iterationsZero", headerFile(headerWith("iterations", "0"))},
        {"iterationsNegative", headerFile(headerWith("iterations", "-600000"))},
        {"iterationsAboveTheCeiling", headerFile(headerWith("iterations", "10000001"))},
        {"iterationsBeyondUint32", headerFile(headerWith("iterations", "4294967296"))},
        {"iterationsAsFloat", headerFile(headerWith("iterations", "600000.0"))},
        {"saltNotBase64", headerFile(headerWith("salt", "\"not base64!\""))},
        {"saltUnpadded", headerFile(headerWith("salt", "\"Zg\""))},
        {"saltAsBytesArray", headerFile(headerWith("salt", "[1,2,3]"))},
        {"createdAtFractionalSeconds", headerFile(headerWith("createdAt", "\"2025-01-31T09:05:00.250Z\""))},
        {"createdAtWithOffset", headerFile(headerWith("createdAt", "\"2025-01-31T09:05:00+00:00\""))},
        {"createdAtAsNumber", headerFile(headerWith("createdAt", "760000000"))},
        {"itemCountAsString", headerFile(headerWith("itemCount", "\"3\""))},
        {"itemCountNull", headerFile(headerWith("itemCount", "null"))},
    };
    // Removes each of the seven keys in turn, named missing_ followed by the key.
    for (const char* key : {"createdAt", "format", "itemCount", "iterations", "kdf", "salt", "version"})
        cases.push_back({std::string("missing_") + key, headerFile(headerWith(key, ""))});
    return cases;
}

class NotABackupFile : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(NotABackupFile, IsRefusedWithoutThePassphrase)
{
    // Both calls refuse the same way; decrypt reports the file before the correct passphrase can
    // matter.
    EXPECT_EQ(errorOf([&] { BackupCrypto::readHeader(GetParam().file); }), BackupError::Code::notABackupFile);
    EXPECT_EQ(errorOf([&] { BackupCrypto::decrypt(GetParam().file, passphrase); }),
              BackupError::Code::notABackupFile);
}

// The name generator gives each instance its case name in the test output.
INSTANTIATE_TEST_SUITE_P(Files, NotABackupFile, testing::ValuesIn(notABackupCases()),
                         [](const auto& info) { return info.param.name; });

TEST(BackupCrypto, HeaderAtTheIterationCeilingIsAccepted)
{
    // The ceiling applies to version-1 files: a newer version is reported as such.
    auto future = nlohmann::ordered_json::parse(canonicalHeaderText());
    // Version 2 with zero rounds reports unsupportedVersion rather than notABackupFile, so the
    // version is checked before the round bounds.
    future["version"] = 2;
    future["iterations"] = 0;
    EXPECT_EQ(errorOf([&] { BackupCrypto::readHeader(headerFile(future.dump())); }),
              BackupError::Code::unsupportedVersion);

    // The upper bound is inclusive at 10,000,000 (one more is refused above), and 1 is the lowest
    // accepted.
    EXPECT_EQ(BackupCrypto::readHeader(headerFile(headerWith("iterations", "10000000"))).iterations, 10000000);
    EXPECT_EQ(BackupCrypto::readHeader(headerFile(headerWith("iterations", "1"))).iterations, 1);
}

struct VersionCase
{
    std::string name;
    std::string key;
    std::string value;
    std::int64_t reportedVersion;
};

class UnsupportedVersion : public testing::TestWithParam<VersionCase>
{
};

TEST_P(UnsupportedVersion, IsReportedWithTheFilesVersionBeforeAnyPassphrase)
{
    const auto file = headerFile(headerWith(GetParam().key, GetParam().value));
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { BackupCrypto::readHeader(file); }, [&] { BackupCrypto::decrypt(file, "wrong"); }}) {
        try {
            action();
            FAIL() << "accepted";
        } catch (const BackupError& e) {
            EXPECT_EQ(e.code(), BackupError::Code::unsupportedVersion);
            EXPECT_EQ(e.version(), GetParam().reportedVersion);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, UnsupportedVersion,
                         testing::Values(VersionCase{"version2", "version", "2", 2},
                                         VersionCase{"version0", "version", "0", 0},
                                         VersionCase{"otherKdfReportsVersion1", "kdf", "\"argon2id\"", 1}),
                         [](const auto& info) { return info.param.name; });

TEST(BackupCrypto, WrongPassphraseIsWrongPassphraseOrCorrupt)
{
    const auto file = fastFile("payload");
    EXPECT_EQ(errorOf([&] { BackupCrypto::decrypt(file, passphrase + " "); }),
              BackupError::Code::wrongPassphraseOrCorrupt);
    // The empty passphrase reaches authentication, since decrypt applies no length rule.
    EXPECT_EQ(errorOf([&] { BackupCrypto::decrypt(file, ""); }), BackupError::Code::wrongPassphraseOrCorrupt);
}

TEST(BackupCrypto, TooShortForNonceAndTagIsWrongPassphraseOrCorrupt)
{
    // An empty payload leaves exactly 28 bytes after the header: nonce plus tag.
    const auto file = fastFile("");
    ASSERT_EQ(file.size(), 4 + canonicalHeaderText().size() + 28);
    // An intact file with an empty payload decrypts to zero bytes.
    EXPECT_EQ(BackupCrypto::decrypt(file, passphrase).count(), 0u);
    // Cutting 1 to 28 bytes leaves the header readable but too little after it, which is reported
    // as damage, not as a foreign file.
    for (std::size_t cut = 1; cut <= 28; ++cut) {
        const auto truncated = std::span(file).first(file.size() - cut);
        EXPECT_EQ(errorOf([&] { BackupCrypto::decrypt(truncated, passphrase); }),
                  BackupError::Code::wrongPassphraseOrCorrupt)
            << cut;
    }
}

TEST(BackupCrypto, EveryFlippedByteIsRefused)
{
    const auto file = fastFile("{\"items\":[]}");
    const std::size_t sealedAt = 4 + canonicalHeaderText().size();
    int unreadable = 0, unauthenticated = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        auto altered = file;
        // Flips the lowest bit of each byte in turn.
        altered[i] ^= 0x01;
        const BackupError::Code error = errorOf([&] { BackupCrypto::decrypt(altered, passphrase); });
        // From sealedAt on lie the nonce, ciphertext and tag, and any change there fails
        // authentication.
        if (i >= sealedAt) {
            EXPECT_EQ(error, BackupError::Code::wrongPassphraseOrCorrupt) << "byte " << i;
            continue;
        }
        // In the length or header: a change that leaves a readable header is
        // caught by the authentication; one that does not fails the reading
        // rules, exactly as readHeader reports.
        try {
            BackupCrypto::readHeader(altered);
            EXPECT_EQ(error, BackupError::Code::wrongPassphraseOrCorrupt) << "byte " << i;
            ++unauthenticated;
        } catch (const BackupError& e) {
            EXPECT_EQ(error, e.code()) << "byte " << i;
            ++unreadable;
        }
    }
    // Both kinds must occur, which shows flips landed in the header on both sides of the reading
    // rules.
    EXPECT_GT(unreadable, 0);
    EXPECT_GT(unauthenticated, 10);
}

// ---- passphrase rule -----------------------------------------------------------

struct PassphraseCase
{
    std::string name;
    std::string passphrase;
    bool accepted;
};

class PassphraseLength : public testing::TestWithParam<PassphraseCase>
{
};

// Passphrases need at least 12 user-perceived characters; the cases below differ in code points
// and bytes for the same count.
TEST_P(PassphraseLength, CountsUserPerceivedCharacters)
{
    const auto encrypt = [&] {
        BackupCrypto::encrypt(SecretBytes::fromText("{}"), GetParam().passphrase, fastHeader(), fixedNonce);
    };
    if (GetParam().accepted)
        EXPECT_NO_THROW(encrypt());
    else
        EXPECT_EQ(errorOf(encrypt), BackupError::Code::passphraseTooShort);
}

// Concatenates `unit` the given number of times; zero gives an empty string.
std::string repeated(std::string_view unit, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Passphrases, PassphraseLength,
    testing::Values(PassphraseCase{"empty", "", false}, PassphraseCase{"elevenAscii", "abcdefghijk", false},
                    PassphraseCase{"twelveAscii", "abcdefghijkl", true},
                    PassphraseCase{"twelveVietnamese", "mật khẩu của", true},
                    // 11 accented letters, each e + combining acute: 22 code points, 33 bytes
                    PassphraseCase{"elevenCombiningSequences", repeated("e\xCC\x81", 11), false},
                    PassphraseCase{"twelveCombiningSequences", repeated("e\xCC\x81", 12), true},
                    // 11 flags: 22 code points, 88 bytes
                    PassphraseCase{"elevenFlags", repeated("\xF0\x9F\x87\xBB\xF0\x9F\x87\xB3", 11), false},
                    PassphraseCase{"twelveFlags", repeated("\xF0\x9F\x87\xBB\xF0\x9F\x87\xB3", 12), true}),
    [](const auto& info) { return info.param.name; });

TEST(BackupCrypto, TwelveMultiByteCharactersEncryptWithTheDefaultForm)
{
    // Twelve characters encoded in 2, 3 and 4 bytes, checked through the default form instead of
    // the fixed one.
    const std::string twelve = "ẞ日本語🔑ñøπ€ḁ✓ệ";
    const auto file = BackupCrypto::encrypt(SecretBytes::fromText("{}"), twelve, 0, createdAt);
    EXPECT_EQ(BackupCrypto::decrypt(file, twelve).string(), "{}");
    // The same text without its last character, leaving eleven.
    const std::string eleven = "ẞ日本語🔑ñøπ€ḁ✓";
    EXPECT_EQ(errorOf([&] { BackupCrypto::encrypt(SecretBytes::fromText("{}"), eleven, 0, createdAt); }),
              BackupError::Code::passphraseTooShort);
}

TEST(BackupCrypto, DecryptionDoesNotCheckThePassphraseLength)
{
    // A five-character passphrase the writer would refuse, so the file is sealed by hand.
    const auto file = sealWithHeaderText(canonicalHeaderText(), "old file", "short");
    EXPECT_EQ(BackupCrypto::decrypt(file, "short").string(), "old file");
}

TEST(BackupCrypto, FixedInputFormRefusesRoundCountsNoReaderAccepts)
{
    // The bounds match the reader's: zero and one above the ceiling, each refused with
    // std::invalid_argument before anything is written.
    for (const std::int64_t iterations : {std::int64_t(0), std::int64_t(10'000'001)}) {
        auto header = fastHeader();
        header.iterations = iterations;
        EXPECT_THROW(BackupCrypto::encrypt(SecretBytes::fromText("{}"), passphrase, header, fixedNonce),
                     std::invalid_argument);
    }
}

// ---- key derivation --------------------------------------------------------------

TEST(BackupCrypto, DeriveKeyIsPbkdf2HmacSha256)
{
    // RFC 7914 section 11: PBKDF2-HMAC-SHA256("passwd", "salt", 1), first 32 bytes.
    EXPECT_EQ(toHex(BackupCrypto::deriveKey("passwd", bytesOf("salt"), 1).view()),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    // The passphrase's bytes exactly as given: no normalisation, no trimming.
    const auto salt = fixedSalt();
    // A precomposed é and e followed by a combining accent give different keys.
    EXPECT_FALSE(BackupCrypto::deriveKey("caf\xC3\xA9", salt, 10)
                     .isEqual(BackupCrypto::deriveKey("cafe\xCC\x81", salt, 10)));
    EXPECT_FALSE(BackupCrypto::deriveKey("key", salt, 10).isEqual(BackupCrypto::deriveKey("key ", salt, 10)));
    // Zero rounds are refused with wrongPassphraseOrCorrupt rather than deriving anything.
    EXPECT_EQ(errorOf([&] { BackupCrypto::deriveKey("key", salt, 0); }), BackupError::Code::wrongPassphraseOrCorrupt);
}

TEST(BackupError, MessagesNameTheCase)
{
    EXPECT_STREQ(BackupError::unsupportedVersion(2).what(),
                 "This backup uses format version 2, which this app can't read.");
    EXPECT_STREQ(BackupError::notABackupFile().what(), "That is not a Quillvane backup file.");
    EXPECT_STREQ(BackupError::wrongPassphraseOrCorrupt().what(), "Wrong passphrase, or the file is damaged.");
    EXPECT_STREQ(BackupError::passphraseTooShort().what(), "The passphrase must be at least 12 characters.");
}

// ---- files written by another implementation -------------------------------------

class IndependentSample : public testing::TestWithParam<std::string>
{
};

nlohmann::json sampleManifest()
{
    // The manifest holds the shared passphrase and payload, plus each file's item count, creation
    // time and rounds.
    std::ifstream in(QUILLVANE_TESTDATA_DIR "/backup/samples.json");
    return nlohmann::json::parse(in);
}

TEST_P(IndependentSample, DecryptsToTheKnownPayload)
{
    const auto manifest = sampleManifest();
    // Picks this file's entry in the manifest by file name.
    const auto& sample = *std::find_if(manifest["samples"].begin(), manifest["samples"].end(),
                                       [&](const auto& s) { return s["file"] == GetParam(); });
    std::ifstream in(QUILLVANE_TESTDATA_DIR "/backup/" + GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    // Reads the whole file as raw bytes.
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const auto header = BackupCrypto::readHeader(file);
    EXPECT_EQ(header.itemCount, sample["itemCount"].get<std::int64_t>());
    // The time is compared as whole-second ISO 8601 text, the form the header stores.
    EXPECT_EQ(formatIso8601Seconds(header.createdAt), sample["createdAt"].get<std::string>());
    EXPECT_EQ(header.iterations, sample["iterations"].get<std::int64_t>());
    const std::string secret = manifest["passphrase"];
    EXPECT_EQ(BackupCrypto::decrypt(file, secret).string(), manifest["payload"].get<std::string>());
    // One extra character must fail to authenticate.
    EXPECT_EQ(errorOf([&] { BackupCrypto::decrypt(file, secret + "x"); }),
              BackupError::Code::wrongPassphraseOrCorrupt);
}

INSTANTIATE_TEST_SUITE_P(Python, IndependentSample,
                         testing::Values("python-canonical.zemsecret", "python-loose-header.zemsecret"),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so
                             // "python-canonical.zemsecret" becomes "python_canonical".
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
