#pragma once

#include "platform/SystemClipboard.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QClipboard;
class QMimeData;

namespace quillvane {

// The system clipboard through QClipboard (X11 selection or Wayland data
// device). A secret is offered as text/plain together with
// "x-kde-passwordManagerHint" = "secret" in the same mime data, the mark
// Klipper and other clipboard managers honour. The offered bytes live in a
// wiping buffer for as long as the clipboard holds them; the copies Qt
// makes while handing them to another application are Qt's.
//
// Changes are counted from QClipboard::dataChanged, except the echoes some
// platforms send for our own write while it is still the content (told by
// the identity of our mime data object, not by reading the content).
class QtSystemClipboard final : public QObject, public SystemClipboard
{
    Q_OBJECT

public:
    static constexpr const char* passwordManagerHintFormat = "x-kde-passwordManagerHint";

    explicit QtSystemClipboard(QClipboard& clipboard, QObject* parent = nullptr);

    void writeSecret(SecretBytes text) override;
    void writePlainText(const QString& text) override;
    QString plainText() const override;
    void clear() override;
    std::uint64_t changeCount() const override { return m_changeCount; }
    bool holdsLastWrite() const override;

private:
    bool showsOurWrite() const;

    QClipboard& m_clipboard;
    std::uint64_t m_changeCount = 0;
    // What we put on the clipboard last; QClipboard owns and deletes it.
    QPointer<QMimeData> m_written;
    // SHA-256 of the text we wrote; empty when we hold nothing.
    QByteArray m_writtenDigest;
};

} // namespace quillvane
