#include "platform/QtSystemClipboard.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QMimeData>
#include <QStringList>

namespace quillvane {

namespace {

const QString plainTextFormat = QStringLiteral("text/plain");

QByteArray sha256(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArrayView viewOf(const SecretBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.view().data()), static_cast<qsizetype>(bytes.count())};
}

// A secret offered on the clipboard. The text stays in a wiping buffer and
// is handed out only when someone asks for it, instead of sitting in a
// QByteArray that nobody wipes.
class ConcealedMimeData final : public QMimeData
{
public:
    explicit ConcealedMimeData(SecretBytes text)
        : m_text(std::move(text))
    {
    }

    QStringList formats() const override
    {
        return {plainTextFormat, QString::fromLatin1(QtSystemClipboard::passwordManagerHintFormat)};
    }

    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        if (mimeType == plainTextFormat) {
            // A copy, not a view of our buffer: Qt may keep what it gets for
            // longer than this object lives (an incremental X11 transfer).
            return viewOf(m_text).toByteArray();
        }
        if (mimeType == QLatin1String(QtSystemClipboard::passwordManagerHintFormat)) {
            return QByteArray("secret");
        }
        return {};
    }

private:
    SecretBytes m_text;
};

} // namespace

QtSystemClipboard::QtSystemClipboard(QClipboard& clipboard, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
{
    connect(&m_clipboard, &QClipboard::dataChanged, this, [this] {
        if (!showsOurWrite()) {
            ++m_changeCount;
        }
    });
}

void QtSystemClipboard::writeSecret(SecretBytes text)
{
    m_writtenDigest = sha256(viewOf(text));
    auto* data = new ConcealedMimeData(std::move(text));
    // Known before the clipboard announces it, so that announcement is
    // recognised as ours; our write is counted here instead.
    m_written = data;
    ++m_changeCount;
    m_clipboard.setMimeData(data, QClipboard::Clipboard);
}

void QtSystemClipboard::writePlainText(const QString& text)
{
    m_written.clear();
    m_writtenDigest.clear();
    ++m_changeCount;
    m_clipboard.setText(text, QClipboard::Clipboard);
}

QString QtSystemClipboard::plainText() const
{
    return m_clipboard.text(QClipboard::Clipboard);
}

void QtSystemClipboard::clear()
{
    m_written.clear();
    m_writtenDigest.clear();
    ++m_changeCount;
    m_clipboard.clear(QClipboard::Clipboard);
}

bool QtSystemClipboard::showsOurWrite() const
{
    return m_written && m_clipboard.mimeData(QClipboard::Clipboard) == m_written.data();
}

bool QtSystemClipboard::holdsLastWrite() const
{
    if (m_writtenDigest.isEmpty()) {
        return false;
    }
    if (showsOurWrite()) {
        return true;
    }
    // Someone else offers the content now (a clipboard manager that took
    // over our copy, say): it is still ours if it is the same text.
    const QMimeData* current = m_clipboard.mimeData(QClipboard::Clipboard);
    if (!current || !current->hasFormat(plainTextFormat)) {
        return false;
    }
    QByteArray text = current->data(plainTextFormat);
    const bool same = sha256(text) == m_writtenDigest;
    text.fill('\0');
    return same;
}

} // namespace quillvane
