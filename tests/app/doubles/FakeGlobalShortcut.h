#pragma once

#include "data/AppDatabase.h"
#include "data/SettingsRepository.h"
#include "platform/GlobalShortcut.h"
#include "services/HotKeyManager.h"

#include <memory>
#include <optional>
#include <vector>

namespace quillvane::testing {

// A global shortcut facility whose answers the test sets, and whose
// presses the test makes.
class FakeGlobalShortcut final : public GlobalShortcut
{
public:
    enum class Answer { accept, refuse, later };

    bool available = true;
    Answer answer = Answer::accept;
    QString refusal = QStringLiteral("taken by another client");

    std::vector<HotKey> registrations; // every registerHotKey(), in order
    std::optional<HotKey> current;     // the combination registered now

    bool isAvailable() const override { return available; }

    void registerHotKey(const HotKey& hotKey) override
    {
        registrations.push_back(hotKey);
        current.reset();
        if (answer == Answer::accept) {
            current = hotKey;
            emit registered();
        } else if (answer == Answer::refuse) {
            emit refused(refusal);
        }
    }

    void unregisterHotKey() override { current.reset(); }

    void press() { emit activated(); }
};

// A HotKeyManager over a FakeGlobalShortcut, or over none (a desktop
// without global shortcuts), storing in an in-memory settings table.
struct ManagerWithFakeShortcut
{
    explicit ManagerWithFakeShortcut(bool withFacility = true)
    {
        auto owned = withFacility ? std::make_unique<FakeGlobalShortcut>() : nullptr;
        shortcut = owned.get();
        manager = std::make_unique<HotKeyManager>(settings, std::move(owned));
    }

    SettingsRepository settings{AppDatabase::inMemory().dbQueue()};
    FakeGlobalShortcut* shortcut = nullptr; // owned by the manager; null without a facility
    std::unique_ptr<HotKeyManager> manager;
};

} // namespace quillvane::testing
