#pragma once

#include <QString>

#include "models/SecretBytes.h"

#include <cstdint>

namespace quillvane {

// The desktop's clipboard, as far as copying a secret needs it. Whether the
// clipboard still holds our copy is told by two things together: a change
// counter, and a digest of what we wrote compared with the current content.
// The secret itself is never kept or compared as text.
class SystemClipboard
{
public:
    virtual ~SystemClipboard() = default;

    // Replaces the content with `text`, marked as a secret so clipboard
    // managers that honour the mark do not record it.
    virtual void writeSecret(SecretBytes text) = 0;
    // Empties the clipboard.
    virtual void clear() = 0;
    // Plain text that is no secret (a user name, a URL): no mark, no
    // clearing. Counts as a change like any other.
    virtual void writePlainText(const QString& text) = 0;
    // The current content as plain text (to create an item from it); empty
    // when there is none.
    virtual QString plainText() const = 0;
    // Increases on every change of the content, ours or anyone else's.
    virtual std::uint64_t changeCount() const = 0;
    // True when the content is still exactly what the last writeSecret()
    // put there (by digest); false after clear() or before any write.
    virtual bool holdsLastWrite() const = 0;
};

} // namespace quillvane
