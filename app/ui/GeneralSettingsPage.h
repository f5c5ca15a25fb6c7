#pragma once

#include "ui/SettingsForm.h"

class QCheckBox;
class QLabel;

namespace quillvane {

class DesktopFacilitiesModel;
class HotKeyManager;
class HotKeyRecorder;
class LoginItemManager;

// Settings › General: starting at login, the quick-search shortcut, and
// what this desktop offers the application.
class GeneralSettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    GeneralSettingsPage(LoginItemManager& loginItem, HotKeyManager& hotKeys, DesktopFacilitiesModel& desktop,
                        QWidget* parent = nullptr);

    QCheckBox* launchAtLogin() const { return m_launchAtLogin; }
    // Why the last change of the login item failed; hidden when it did not.
    QLabel* loginItemError() const { return m_loginItemError; }
    HotKeyRecorder* hotKeyRecorder() const { return m_recorder; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLoginItem(bool on);
    void showLoginItemState();

    LoginItemManager& m_loginItem;
    DesktopFacilitiesModel& m_desktop;
    QCheckBox* m_launchAtLogin = nullptr;
    QLabel* m_loginItemError = nullptr;
    HotKeyRecorder* m_recorder = nullptr;
};

} // namespace quillvane
