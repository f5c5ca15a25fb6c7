// .env text, as pasted or dropped into the item form: whatever the reader
// takes from it, the writer writes back so that it reads the same again.

#include "FuzzCheck.h"

#include "domain/DotEnvFile.h"
#include "models/SecretBytes.h"

using namespace quillvane;
using namespace quillvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText({data, size});
    const auto entries = DotEnvFile::parse(text);
    // The SecretBytes form is the same reader.
    FUZZ_CHECK(DotEnvFile::parse(SecretBytes::fromText(text)) == entries);

    for (const auto& entry : entries) {
        FUZZ_CHECK(DotEnvFile::isValidKey(entry.key));
        FUZZ_CHECK(sanitizedUtf8(entry.key) == entry.key);
        FUZZ_CHECK(sanitizedUtf8(asText(entry.value.view())) == asText(entry.value.view()));
    }

    // parse -> serialize -> parse gives the same entries, byte for byte, and
    // writing them again gives the same text.
    const SecretBytes written = DotEnvFile::serialize(entries);
    const auto reread = DotEnvFile::parse(written);
    FUZZ_CHECK(reread == entries);
    FUZZ_CHECK(DotEnvFile::serialize(reread).isEqual(written));
    return 0;
}
