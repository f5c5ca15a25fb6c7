#pragma once

#include "shell/StartupAlert.h"

namespace quillvane {

// The real startup alert: an application-modal QMessageBox with the critical
// icon and a single "Quit" button.
class MessageBoxStartupAlertPresenter : public StartupAlertPresenter
{
public:
    void present(const StartupAlert& alert) override;
};

} // namespace quillvane
