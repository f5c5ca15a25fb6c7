#pragma once

#include <QString>

#include <optional>

namespace quillvane {

// Why a text file the user chose or dropped was not read.
enum class TextFileProblem { unreadable, tooLarge, notUtf8 };

// Reads a whole file as UTF-8 text, refusing one over `maxBytes` or with
// invalid UTF-8 (`problem` says which, when given). The raw bytes are
// overwritten once decoded: such files hold secrets (.env files, codes).
std::optional<QString> readUtf8TextFile(const QString& path, qint64 maxBytes, TextFileProblem* problem = nullptr);

} // namespace quillvane
