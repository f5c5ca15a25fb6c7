#pragma once

#include "models/Timestamp.h"

#include <QLabel>

namespace quillvane {

// How far away an expiry date is ("in 5 days", "3 days ago"), in small
// type: red once it has passed by a day or more, orange within the next
// 14 days, secondary after that.
class ExpiryLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ExpiryLabel(QWidget* parent = nullptr);

    void setDate(Timestamp expiresAt, Timestamp now);
};

} // namespace quillvane
