#pragma once

#include "platform/GlobalShortcut.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace quillvane {

// A global shortcut as an X11 passive key grab on the root window, on the
// connection Qt uses, so its presses arrive through Qt's native event
// filter on the main thread. The combination is grabbed with and without
// NumLock and CapsLock, which X counts as modifiers too. The X server
// refuses a grab that another client holds (BadAccess): that is the
// refusal.
class X11GlobalShortcut final : public GlobalShortcut, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Over Qt's connection; unavailable when the application is not on X11.
    static std::unique_ptr<X11GlobalShortcut> forApplication();

    // Null: unavailable. The connection must be the application's (presses
    // are read from Qt's event stream) and must outlive this object.
    explicit X11GlobalShortcut(xcb_connection_t* connection, QObject* parent = nullptr);
    ~X11GlobalShortcut() override;

    bool isAvailable() const override;
    void registerHotKey(const HotKey& hotKey) override;
    void unregisterHotKey() override;

private:
    // The X modifier bits of this server's keyboard map.
    struct ModifierBits
    {
        std::uint16_t alt;
        std::uint16_t super;
        std::uint16_t numLock;
    };

    struct Grab
    {
        std::vector<std::uint8_t> keycodes; // every key that types the keysym
        std::uint16_t modifiers;
        std::vector<std::uint16_t> lockVariants;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    ModifierBits readModifierBits() const;
    void ungrab(const Grab& grab);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::unique_ptr<Grab> m_grab;
    std::uint16_t m_relevantModifiers = 0; // Shift, Control, Alt and Super
    bool m_keyDown = false;                // held: auto-repeat presses are not new presses
};

} // namespace quillvane
