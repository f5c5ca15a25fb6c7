#pragma once

#include "domain/RecoveryCodes.h"
#include "models/SecretBytes.h"
#include "models/Timestamp.h"

#include <cstdint>
#include <map>
#include <vector>

namespace quillvane {

// A stored recovery-code list (the sealed "codes" value: one code per line)
// split into its lines, empty lines dropped. Each line is its own buffer.
std::vector<SecretBytes> storedCodeLines(const SecretBytes& codes);

// Those lines as codes, used where the item's record of used codes has
// their 1-based position.
std::vector<RecoveryCodes::Code> markedCodes(const std::vector<SecretBytes>& lines,
                                             const std::map<std::int64_t, Timestamp>& used);

} // namespace quillvane
