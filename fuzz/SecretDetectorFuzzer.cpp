// Text taken from the clipboard when an item is created from it: the
// proposal depends on the text, not on the blanks around it or a byte-order
// mark, and only an API key brings a service.

#include "FuzzCheck.h"

#include "domain/RecoveryCodes.h"
#include "models/SecretBytes.h"
#include "models/SecretDetector.h"
#include "models/UnicodeText.h"

#include <string>

using namespace quillvane;
using namespace quillvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SecretDetector detector(RecoveryCodes::looksLikeCodeList);
    const std::string text(asText({data, size}));
    const auto detection = detector.detect(text);

    // One leading byte-order mark is skipped, so only one may be added.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::string body = text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text;
    FUZZ_CHECK(detector.detect(std::string(byteOrderMark) + body) == detection);
    FUZZ_CHECK(detector.detect(" \n\t\u3000" + body + "\r\n\u2028 ") == detection);

    if (detection) {
        FUZZ_CHECK(detection->service.has_value() == (detection->kind == SecretKind::apiKey));
        // The code-list rule holds for the text the detector looked at: the
        // paste without its byte-order mark and outer blanks (so a mark
        // behind a leading blank then leads, and is skipped there).
        const std::string examined = sanitizedUtf8(unicode::droppingByteOrderMark(text));
        if (detection->kind == SecretKind::recoveryCodes)
            FUZZ_CHECK(RecoveryCodes::looksLikeCodeList(unicode::trimWhitespaceAndNewlines(examined)));
    }
    return 0;
}
