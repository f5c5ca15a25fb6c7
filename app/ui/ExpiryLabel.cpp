#include "ui/ExpiryLabel.h"

#include "models/RelativeTimeText.h"
#include "ui/WidgetStyle.h"

#include <chrono>

namespace quillvane {

namespace {

constexpr std::int64_t soonDays = 14;

} // namespace

ExpiryLabel::ExpiryLabel(QWidget* parent)
    : QLabel(parent)
{
    setFont(scaledFont(font(), 0.85));
}

void ExpiryLabel::setDate(Timestamp expiresAt, Timestamp now)
{
    setText(relativeTimeText(expiresAt, now, RelativeTimeStyle::numeric));
    setTextTone(this, tone(expiresAt, now));
}

NamedColor ExpiryLabel::tone(Timestamp expiresAt, Timestamp now)
{
    const auto days = std::chrono::duration_cast<std::chrono::days>(expiresAt - now).count();
    if (days < 0) {
        return NamedColor::red;
    }
    return days <= soonDays ? NamedColor::orange : NamedColor::secondary;
}

} // namespace quillvane
