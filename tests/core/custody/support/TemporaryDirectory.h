#pragma once

#include <filesystem>
#include <string>

namespace quillvane::testing {

// A fresh directory under $TMPDIR (or /tmp), removed with its contents.
class TemporaryDirectory
{
public:
    explicit TemporaryDirectory(const std::string& prefix = "quillvane-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace quillvane::testing
