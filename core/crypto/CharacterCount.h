#pragma once

#include <cstddef>
#include <string_view>

namespace quillvane {

// The number of user-perceived characters (extended grapheme clusters, as
// ICU's character break iterator finds them) in UTF-8 text: "é" typed as e
// plus a combining accent, a flag and a family emoji each count once.
// Invalid UTF-8 sequences count as replacement characters. Reads the text in
// place, without copying it.
std::size_t userPerceivedCharacterCount(std::string_view utf8);

} // namespace quillvane
