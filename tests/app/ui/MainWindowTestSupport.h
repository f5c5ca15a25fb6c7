/*
 * Builds the application's services over a vault file in a temporary folder, a software sealer
 * with a freshly generated P-256 key and the desktop doubles, then shows the main content wired
 * from those services, with the rig's fake activity in place of the one the services supply. Tests
 * reach the services, the content, the clipboard double and the idle state through the public
 * members. unlock() waits until the session reports its unlock finished, and create() writes one
 * item straight through the vault. Teardown removes the content first and then waits for
 * background tasks while the services still exist.
 */
#pragma once

// The application's services over the desktop's doubles and a software
// sealer, with the main window's content built over them as the
// application builds it.

#include "crypto/P256PrivateKey.h"
#include "crypto/SoftwareSealer.h"
#include "doubles/FakeApplicationActivity.h"
#include "doubles/FakeDesktopNotifications.h"
#include "doubles/FakeGlobalShortcut.h"
#include "doubles/FakeIdleTimeSource.h"
#include "doubles/FakeSessionEvents.h"
#include "doubles/FakeSystemClipboard.h"
#include "doubles/ScriptedFileDialogs.h"
#include "models/Identifier.h"
#include "shell/AppServices.h"
#include "ui/MainContent.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace quillvane::testing {

struct MainWindowRig
{
    MainWindowRig()
    {
        AppServices::Config config{dir.filePath(QStringLiteral("zem-secret.db")), TpmDevice::fromEnvironment(),
                                   nullptr, {}, std::make_shared<SoftwareSealer>(P256PrivateKey::generate())};
        // Called by AppServices to obtain its platform; the lambda keeps a raw pointer to the
        // clipboard double while ownership moves into the facilities, so the pointer stays valid
        // only as long as the services live.
        config.platform = [this] {
            PlatformFacilities platform;
            auto systemClipboard = std::make_unique<FakeSystemClipboard>();
            clipboard = systemClipboard.get();
            platform.clipboard = std::move(systemClipboard);
            platform.sessionEvents = std::make_unique<FakeSessionEvents>();
            // Shares the rig's idle state, so a test assigning rig.idle->seconds changes what this
            // source reports.
            platform.idleTime = std::make_unique<FakeIdleTimeSource>(idle);
            platform.notifications = std::make_unique<FakeDesktopNotifications>();
            platform.fileDialogs = std::make_unique<ScriptedFileDialogs>();
            platform.globalShortcut = std::make_unique<FakeGlobalShortcut>();
            return platform;
        };
        services = std::make_unique<AppServices>(config);
        MainContent::Dependencies dependencies = MainContent::dependenciesOf(*services);
        // Replaces the activity the services supply with the rig's fake, so tests can switch the
        // application between front and back themselves.
        dependencies.activity = &activity;
        content = std::make_unique<MainContent>(std::move(dependencies));
        content->resize(1100, 700);
        content->show();
    }

    ~MainWindowRig()
    {
        // The content goes first, because it is built over the services, and only then are queued
        // background tasks drained, before the members are destroyed in reverse order.
        content.reset();
        services->tasks().waitForDone();
    }

    void unlock()
    {
        QSignalSpy finished(&services->session(), &VaultSession::unlockFinished);
        services->session().unlock();
        QVERIFY(finished.wait(5000));
        QVERIFY(!services->session().isLocked());
    }

    SecretItem create(const std::string& title, SecretKind kind = SecretKind::apiKey)
    {
        SecretItem item;
        // Each call makes a fresh id, so creating two items with the same title still gives two
        // distinct items.
        item.id = newIdentifier();
        item.kind = kind;
        item.title = title;
        item.createdAt = item.updatedAt = systemNow();
        services->vault().create(item, {}, {});
        return item;
    }

    // Declared first, so it is destroyed last and the database folder outlives the services that
    // opened the file in it.
    QTemporaryDir dir;
    std::shared_ptr<FakeIdleTimeSource::State> idle = std::make_shared<FakeIdleTimeSource::State>();
    FakeSystemClipboard* clipboard = nullptr;
    FakeApplicationActivity activity;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainContent> content;
};

} // namespace quillvane::testing
