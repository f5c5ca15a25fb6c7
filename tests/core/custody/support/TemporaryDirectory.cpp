/*
 * Creates a uniquely named directory with mkdtemp and deletes it recursively on destruction,
 * ignoring errors.
 */
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace quillvane::testing {

TemporaryDirectory::TemporaryDirectory(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X's in place, hence
    // the writable buffer.
    auto templ = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed for " + templ);
    m_path = buffer.data();
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace quillvane::testing
