#pragma once

#include <string>

namespace quillvane {

// A random (version 4) UUID in upper-case text form, 36 characters, drawn
// from the kernel's secure random source. Used for items, projects, tags and
// sealed values.
std::string newIdentifier();

} // namespace quillvane
