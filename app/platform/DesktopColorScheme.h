#pragma once

#include <QObject>

namespace quillvane {

// Whether the desktop asks applications for a light or a dark look (the
// user's "dark style" switch), as it says so. Qt 6.4 reads no such
// setting, so the "system" theme asks this facility.
class DesktopColorScheme : public QObject
{
    Q_OBJECT

public:
    enum class Scheme { noPreference, dark, light };

    using QObject::QObject;

    virtual Scheme scheme() const = 0;

signals:
    // Fired only when scheme() really changed.
    void schemeChanged();
};

} // namespace quillvane
