#pragma once

#include <QObject>

namespace quillvane {

// Whether this application is the one the user is working in (one of its
// windows has the keyboard). The lock screen prompts for unlocking when the
// user comes back to the application.
class ApplicationActivity : public QObject
{
    Q_OBJECT

public:
    virtual bool isActive() const = 0;

signals:
    // Fires only on a real change.
    void activeChanged(bool active);

protected:
    using QObject::QObject;
};

} // namespace quillvane
