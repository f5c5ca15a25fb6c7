/*
 * Moves secrets between QString and SecretBytes through wiped buffers, and overwrites Qt buffers
 * only when the caller holds them alone.
 */
#include "common/SecretText.h"

#include "domain/WipingAllocator.h"

#include <QByteArrayView>
#include <QStringEncoder>

#include <openssl/crypto.h>

namespace quillvane {

SecretBytes toSecretBytes(QStringView text)
{
    if (text.isEmpty()) {
        return {};
    }
    QStringEncoder encoder(QStringEncoder::Utf8);
    // requiredSpace is an upper bound on the UTF-8 size, so only the first end - begin bytes of
    // the buffer are handed to SecretBytes.
    WipingBytes buffer(std::size_t(encoder.requiredSpace(text.size())));
    char* const begin = reinterpret_cast<char*>(buffer.data());
    char* const end = encoder.appendToBuffer(begin, text);
    return SecretBytes(std::span<const std::uint8_t>(buffer.data(), std::size_t(end - begin)));
}

QString toSecretText(const SecretBytes& bytes)
{
    const auto view = bytes.view();
    return QString::fromUtf8(QByteArrayView(reinterpret_cast<const char*>(view.data()), qsizetype(view.size())));
}

void wipe(QString& text) noexcept
{
    // The whole capacity is cleansed, not only size(), since bytes of earlier, longer contents may
    // remain past the current end.
    if (text.isDetached() && text.capacity() > 0) {
        // data() does not copy a buffer that is already ours alone.
        OPENSSL_cleanse(text.data(), std::size_t(text.capacity()) * sizeof(QChar));
    }
    text = QString();
}

void wipe(QByteArray& bytes) noexcept
{
    if (bytes.isDetached() && bytes.capacity() > 0) {
        OPENSSL_cleanse(bytes.data(), std::size_t(bytes.capacity()));
    }
    bytes = QByteArray();
}

} // namespace quillvane
