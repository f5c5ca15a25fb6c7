/*
 * Shows the numeric relative time from now to the expiry date, in a text tone that expiryTone()
 * picks from the same two timestamps.
 */
#include "ui/ExpiryLabel.h"

#include "models/ExpiryTone.h"
#include "models/RelativeTimeText.h"
#include "ui/WidgetStyle.h"

namespace quillvane {

ExpiryLabel::ExpiryLabel(QWidget* parent)
    : QLabel(parent)
{
    setFont(scaledFont(font(), 0.85));
}

void ExpiryLabel::setDate(Timestamp expiresAt, Timestamp now)
{
    setText(relativeTimeText(expiresAt, now, RelativeTimeStyle::numeric));
    setTextTone(this, expiryTone(expiresAt, now));
}

} // namespace quillvane
