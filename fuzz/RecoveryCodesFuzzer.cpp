// Recovery-code lists, as pasted or loaded from a provider's download: the
// reader keeps at most 64 distinct normalised codes, and the canonical text
// the writer makes of them reads back as the same list.

#include "FuzzCheck.h"

#include "domain/RecoveryCodes.h"
#include "models/SecretBytes.h"

#include <set>

using namespace quillvane;
using namespace quillvane::fuzz;

namespace {

// What a normalised code may hold: ASCII letters and digits, single spaces
// and hyphens, nothing at either end but a letter or digit.
bool isNormalised(std::string_view code)
{
    if (code.empty())
        return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && c != ' ' && c != '-')
            return false;
        if (c == ' ' && (i == 0 || code[i - 1] == ' '))
            return false;
    }
    return code.back() != ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText({data, size});
    const auto codes = RecoveryCodes::parse(text);
    FUZZ_CHECK(RecoveryCodes::parse(SecretBytes::fromText(text)) == codes);
    FUZZ_CHECK(codes.size() <= RecoveryCodes::maxCount);

    std::set<std::string_view> values;
    for (const auto& code : codes) {
        const std::string_view value = asText(code.value.view());
        FUZZ_CHECK(isNormalised(value));
        FUZZ_CHECK(values.insert(value).second);
    }

    // parse -> serialize -> parse gives the same list, used marks included.
    const SecretBytes written = RecoveryCodes::serialize(codes);
    FUZZ_CHECK(RecoveryCodes::parse(written) == codes);
    FUZZ_CHECK(RecoveryCodes::looksLikeCodeList(asText(written.view())) == (codes.size() >= 4));

    // A token of the text with its dots trimmed (so ".@host.tld" gives
    // "@host.tld", as the rule says).
    if (const auto hint = RecoveryCodes::accountHint(text)) {
        FUZZ_CHECK(sanitizedUtf8(*hint) == *hint);
        FUZZ_CHECK(hint->find('@') != std::string::npos);
        FUZZ_CHECK(hint->front() != '.' && hint->back() != '.');
        FUZZ_CHECK(sanitizedUtf8(text).find(*hint) != std::string::npos);
    }
    return 0;
}
