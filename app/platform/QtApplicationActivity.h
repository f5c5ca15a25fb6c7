#pragma once

#include "platform/ApplicationActivity.h"

namespace quillvane {

// The application's state as Qt tracks it from window activation.
class QtApplicationActivity final : public ApplicationActivity
{
    Q_OBJECT

public:
    // Needs a QGuiApplication.
    explicit QtApplicationActivity(QObject* parent = nullptr);

    bool isActive() const override { return m_active; }

private:
    bool m_active = false;
};

} // namespace quillvane
