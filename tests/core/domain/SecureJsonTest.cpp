#include "domain/SecureJson.h"

#include "models/SecretMemory.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillvane;

namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Bytes secret memory handed out while `parse` ran.
template <typename Parse>
std::uint64_t secretBytesAllocatedBy(Parse&& parse)
{
    const std::uint64_t before = secret_memory::stats().bytesAllocated;
    parse();
    return secret_memory::stats().bytesAllocated - before;
}

TEST(SecureJson, TheParsersTokenBuffersLiveInSecretMemory)
{
    const std::string value(100'000, 'k');
    const std::string text = R"({"value":")" + value + R"("})";

    // Through JsonByte both token buffers (the raw bytes read and the
    // decoded text) grow in secret memory; through plain chars only the
    // decoded text does. The difference is the raw buffer, which held every
    // byte of the value.
    SecureJson viaJsonBytes;
    SecureJson viaChars;
    const std::uint64_t withRawBuffer = secretBytesAllocatedBy([&] { viaJsonBytes = parseSecureJson(bytesOf(text)); });
    const std::uint64_t withoutRawBuffer = secretBytesAllocatedBy(
        [&] { viaChars = SecureJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false); });
    EXPECT_GE(withRawBuffer - withoutRawBuffer, value.size());
    EXPECT_EQ(viaJsonBytes, viaChars);
    EXPECT_EQ(viaJsonBytes["value"].get_ref<const WipingString&>(), WipingString(value));
}

TEST(SecureJson, ParsesWhatItDumpsAndRefusesBrokenTextWithoutThrowing)
{
    SecureJson document = SecureJson::object();
    document["text"] = WipingString("M\xe1\xba\xadt kh\xe1\xba\xa9u \"quoted\" \\ \xf0\x9f\x94\x91");
    document["list"] = SecureJson::array({1, -2, true, nullptr, 2.5});
    const WipingString dumped = document.dump();
    EXPECT_EQ(parseSecureJson(bytesOf(std::string(dumped.data(), dumped.size()))), document);

    for (const std::string broken : {"", "{", R"({"a":"unterminated)", "\xEF\xBB\xBF", "{\"a\":\"\xff\"}", "[1,]"})
        EXPECT_TRUE(parseSecureJson(bytesOf(broken)).is_discarded()) << broken;
    // One byte-order mark before the document is allowed, as before.
    EXPECT_EQ(parseSecureJson(bytesOf("\xEF\xBB\xBF[1]")), SecureJson::array({1}));
}

} // namespace
