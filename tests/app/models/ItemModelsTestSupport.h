#pragma once

// A real core under the item models: a vault with the counting software
// sealer over an in-memory database, one worker thread the test can hold
// back, and the clipboard service over the fake system clipboard.

#include "common/BackgroundTasks.h"
#include "core/domain/VaultTestSupport.h"
#include "doubles/FakeSystemClipboard.h"
#include "doubles/ScriptedFileDialogs.h"
#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "services/ClipboardService.h"

#include <QCoreApplication>
#include <QString>
#include <QtTest>

#include <chrono>
#include <future>
#include <string>

namespace quillvane::testing {

using namespace quillvane::testing_support;

struct ItemModelsRig
{
    VaultFixture fixture;
    SecretVault& vault = fixture.vault;
    ItemRepository items{fixture.database.dbQueue()};
    ProjectRepository projects{fixture.database.dbQueue()};
    FakeSystemClipboard systemClipboard;
    std::chrono::milliseconds monotonicNow{100'000};
    ClipboardService clipboard{systemClipboard, [] { return 30; }, [this] { return monotonicNow; }};
    // Last, so its work ends before anything that work touches goes. One
    // thread, so a test can hold work back (holdWork).
    BackgroundTasks tasks{1};

    MonotonicClock monotonicClock()
    {
        return [this] { return monotonicNow; };
    }

    // Every started task has run and delivered, and so has the work its
    // outcome started in turn; database observations have delivered too.
    void settle()
    {
        for (int round = 0; round < 4; ++round) {
            tasks.waitForDone();
            QCoreApplication::processEvents();
        }
    }

    // Keeps the worker busy until the returned gate opens; work started
    // meanwhile waits behind it.
    std::promise<void> holdWork()
    {
        std::promise<void> gate;
        tasks.runDetached([opened = gate.get_future().share()] { opened.wait(); });
        return gate;
    }

    SecretItem create(std::string title, SecretKind kind, const std::map<std::string, std::string>& values,
                      std::vector<std::string> tags = {})
    {
        SecretItem item = makeItem(std::move(title), kind, fixture.clock.now());
        vault.create(item, tags, secrets(values));
        return *items.fetch(item.id);
    }

    std::string reveal(const SecretItem& item, const std::string& field, std::int64_t slot = 0)
    {
        return revealText(vault, item.id, field, slot);
    }

    SecretItem stored(const SecretItem& item) { return *items.fetch(item.id); }

    // field:slot of every sealed value of the item, in the repository's order.
    QStringList sealedRows(const SecretItem& item)
    {
        QStringList rows;
        for (const SecretBlob& blob : items.blobs(item.id)) {
            rows << QString::fromStdString(blob.field) + u':' + QString::number(blob.slot);
        }
        return rows;
    }
};

// The item commands over that core, with the navigation state, scripted
// file choosers and the plain-text clipboard as a string.
struct ItemActionsRig : ItemModelsRig
{
    AppNavigationState navigation;
    ScriptedFileDialogs dialogs;
    QString plainClipboard; // what the user has copied as plain text
    ExpiryPolicy policy{ExpiryPolicy::defaults()};
    ItemActions actions{vault,
                        items,
                        projects,
                        clipboard,
                        navigation,
                        [this] { return policy; },
                        tasks,
                        dialogs,
                        {[this] { return plainClipboard; }, [this](const QString& text) { plainClipboard = text; }}};

    // A code list "GitHub" of `lines` codes (code-1001, code-1002, ...) whose
    // stored count and used marks are as given.
    SecretItem codeList(int lines, std::int64_t count, std::map<std::int64_t, Timestamp> used)
    {
        std::string codes;
        for (int i = 1; i <= lines; ++i) {
            codes += (i > 1 ? "\n" : "") + std::string("code-") + std::to_string(1000 + i);
        }
        SecretItem item = create("GitHub", SecretKind::recoveryCodes, {{"codes", codes}});
        item.setRecoveryCodeCount(count);
        item.setUsedRecoveryCodes(used);
        vault.updateMetadata(item, {});
        return stored(item);
    }
};

} // namespace quillvane::testing
