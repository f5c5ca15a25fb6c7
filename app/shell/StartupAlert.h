#pragma once

#include <QCoreApplication>
#include <QString>

namespace quillvane {

// The critical alert shown when the vault cannot be opened at launch. The
// heading and the button are translated; the failure text is not (it
// carries the path and the system's error message).
struct StartupAlert
{
    Q_DECLARE_TR_FUNCTIONS(StartupAlert)

public:
    QString messageText;
    QString informativeText;
    QString quitButtonText;

    static StartupAlert forFailure(const QString& startupFailure);
};

// Shows a startup alert and returns once the user has answered it. Quit is
// the only answer; the caller ends the application afterwards.
class StartupAlertPresenter
{
public:
    virtual ~StartupAlertPresenter() = default;
    virtual void present(const StartupAlert& alert) = 0;
};

} // namespace quillvane
