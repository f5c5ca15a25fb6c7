#pragma once

#include "domain/WipingAllocator.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillvane {

// A JSON value whose strings, keys and nodes all live in wiping memory, for
// documents that carry plaintext (the backup payload). Objects are std::map
// backed, so dump() writes keys sorted at every level; dump() without an
// indent is compact and returns a WipingString.
using SecureJson = nlohmann::basic_json<std::map, std::vector, WipingString, bool, std::int64_t, std::uint64_t,
                                        double, WipingAllocator>;

} // namespace quillvane
