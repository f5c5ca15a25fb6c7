/*
 * Splits a stored recovery-code list into separate secret buffers, one per line, and pairs those
 * lines with their used marks.
 */
#include "models/StoredCodeLines.h"

#include <algorithm>

namespace quillvane {

std::vector<SecretBytes> storedCodeLines(const SecretBytes& codes)
{
    std::vector<SecretBytes> lines;
    const auto bytes = codes.view();
    auto start = bytes.begin();
    while (start != bytes.end()) {
        // Only '\n' splits. For example, "a\n\nb\n" gives "a" and "b": the empty middle line and
        // the trailing newline add nothing, and a '\r' before a newline stays in its line.
        const auto end = std::find(start, bytes.end(), std::uint8_t('\n'));
        if (end != start) {
            lines.emplace_back(std::span<const std::uint8_t>(start, end));
        }
        // Steps past the newline, but never past the end.
        start = end == bytes.end() ? end : end + 1;
    }
    return lines;
}

std::vector<RecoveryCodes::Code> markedCodes(const std::vector<SecretBytes>& lines,
                                             const std::map<std::int64_t, Timestamp>& used)
{
    std::vector<RecoveryCodes::Code> codes;
    codes.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Used marks are keyed by 1-based position among the kept lines, so index 0 is used when
        // key 1 is present; empty lines have already been dropped.
        codes.push_back({SecretBytes(lines[i].view()), used.contains(std::int64_t(i) + 1)});
    }
    return codes;
}

} // namespace quillvane
