#include "common/Utf8TextFile.h"

#include "common/SecretText.h"
#include "models/UnicodeText.h"

#include <QFile>

namespace quillvane {

std::optional<QString> readUtf8TextFile(const QString& path, qint64 maxBytes, TextFileProblem* problem)
{
    const auto fail = [problem](TextFileProblem why) -> std::optional<QString> {
        if (problem) {
            *problem = why;
        }
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(TextFileProblem::unreadable);
    }
    // One byte more than allowed tells a file that is too large, without
    // trusting its reported size (a pipe or device has none).
    QByteArray bytes = file.read(maxBytes + 1);
    std::optional<QString> text;
    if (file.error() != QFileDevice::NoError) {
        text = fail(TextFileProblem::unreadable);
    } else if (bytes.size() > maxBytes) {
        text = fail(TextFileProblem::tooLarge);
    } else if (!unicode::isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
        text = fail(TextFileProblem::notUtf8);
    } else {
        text = QString::fromUtf8(bytes);
    }
    wipe(bytes);
    return text;
}

} // namespace quillvane
