/*
 * A tag record: an id and a name, compared member by member.
 */
#pragma once

#include <string>

namespace quillvane {

struct Tag
{
    std::string id;
    std::string name; // unique

    bool operator==(const Tag&) const = default;
};

} // namespace quillvane
