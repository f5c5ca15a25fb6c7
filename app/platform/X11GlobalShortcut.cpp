/*
 * Turns a HotKey into X11 passive grabs and watches Qt's native event stream for the matching key
 * presses. registerHotKey() first releases any earlier grab. It then resolves the key to every
 * keycode that types it and the modifiers to the bits this server's map uses. It grabs each
 * keycode with each lock-key variant and checks every reply, so one refused variant undoes the
 * whole grab. While a grab is held, nativeEventFilter() matches press and release events against
 * it and emits activated() once per hold. The connection and root window are set only by a
 * constructor that found a usable screen, and the event filter is installed and removed on that
 * same condition.
 */
#include "platform/X11GlobalShortcut.h"

#include "services/HotKeyKeyTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>

namespace quillvane {

namespace {

// Keysyms looked up in readModifierBits() to find which modifier row of this server's map each of
// these keys sits on.
constexpr xcb_keysym_t xkAltL = 0xffe9;
constexpr xcb_keysym_t xkSuperL = 0xffeb;
constexpr xcb_keysym_t xkNumLock = 0xff7f;

// Lets unique_ptr free the table from xcb_key_symbols_alloc with its own release function.
struct KeySymbolsDeleter
{
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

// Replies and keycode lists from libxcb are malloc'ed memory and are released with free.
struct FreeDeleter
{
    void operator()(void* memory) const { std::free(memory); }
};

// Every key that types `keysym` on this server's current layout.
std::vector<std::uint8_t> keycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    std::vector<std::uint8_t> keycodes;
    // The list ends at XCB_NO_SYMBOL, and the call can return null when the keysym is on no key,
    // which gives an empty vector.
    const std::unique_ptr<xcb_keycode_t, FreeDeleter> found(xcb_key_symbols_get_keycode(symbols, keysym));
    for (const xcb_keycode_t* code = found.get(); code && *code != XCB_NO_SYMBOL; ++code) {
        keycodes.push_back(*code);
    }
    return keycodes;
}

} // namespace

std::unique_ptr<X11GlobalShortcut> X11GlobalShortcut::forApplication()
{
    // Without a QGuiApplication, or when the platform is not X11, there is no interface, and the
    // shortcut is built with a null connection, which makes it unavailable.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return std::make_unique<X11GlobalShortcut>(x11 ? x11->connection() : nullptr);
}

X11GlobalShortcut::X11GlobalShortcut(xcb_connection_t* connection, QObject* parent)
    : GlobalShortcut(parent)
{
    // Returning here leaves m_connection null, so isAvailable() is false and no filter is
    // installed; the destructor removes the filter only when m_connection is set, which keeps the
    // two calls paired.
    if (!connection || xcb_connection_has_error(connection)) {
        return;
    }
    // The grabs go on the first screen's root window, so a press is caught whichever window on
    // that screen has the focus.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) {
        return;
    }
    m_connection = connection;
    m_root = screen->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcut::~X11GlobalShortcut()
{
    // Releases the grab while the connection is still usable, before the filter goes.
    unregisterHotKey();
    if (m_connection) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11GlobalShortcut::isAvailable() const
{
    // Checked on every call, so a connection that fails later (server gone) turns the shortcut
    // unavailable.
    return m_connection && !xcb_connection_has_error(m_connection);
}

X11GlobalShortcut::ModifierBits X11GlobalShortcut::readModifierBits() const
{
    // The usual map (Alt on Mod1, NumLock on Mod2, Super on Mod4), unless
    // the server says otherwise.
    ModifierBits bits{XCB_MOD_MASK_1, XCB_MOD_MASK_4, XCB_MOD_MASK_2};
    // The modifier mapping is eight rows (Shift, Lock, Control, Mod1 to Mod5) of
    // keycodes_per_modifier keycodes each, with zero in unused slots.
    const KeySymbols symbols(xcb_key_symbols_alloc(m_connection));
    const std::unique_ptr<xcb_get_modifier_mapping_reply_t, FreeDeleter> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!symbols || !mapping) {
        return bits;
    }
    const xcb_keycode_t* table = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // Returns the bit of the first row holding any key that types the keysym; for example, Alt's
    // keycode in row 3 gives 1 << 3, which is XCB_MOD_MASK_1.
    const auto bitOf = [&](xcb_keysym_t keysym, std::uint16_t fallback) {
        const std::vector<std::uint8_t> keycodes = keycodesOf(symbols.get(), keysym);
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = table[modifier * perModifier + i];
                if (code != 0 && std::find(keycodes.begin(), keycodes.end(), code) != keycodes.end()) {
                    return std::uint16_t(1u << modifier);
                }
            }
        }
        // The keysym is on no key, or its keys are on no modifier row: the usual bit stands.
        return fallback;
    };
    bits.alt = bitOf(xkAltL, bits.alt);
    bits.super = bitOf(xkSuperL, bits.super);
    bits.numLock = bitOf(xkNumLock, bits.numLock);
    return bits;
}

void X11GlobalShortcut::registerHotKey(const HotKey& hotKey)
{
    // Any earlier grab is released first, so a refused registration leaves no shortcut at all.
    unregisterHotKey();
    if (!isAvailable()) {
        emit refused(unavailableReason());
        return;
    }
    // An unknown key code gives a null entry and so an empty keycode list, which is refused below.
    const HotKeyKey* key = HotKeyKeyTable::byKeyCode(hotKey.keyCode);
    const KeySymbols symbols(xcb_key_symbols_alloc(m_connection));
    auto grab = std::make_unique<Grab>();
    if (key && symbols) {
        grab->keycodes = keycodesOf(symbols.get(), key->keysym);
    }
    // Reached when the key is not in the table, the symbol table could not be allocated, or no key
    // of the current layout types the keysym.
    if (grab->keycodes.empty()) {
        emit refused(tr("No key of this keyboard types this shortcut."));
        return;
    }

    const ModifierBits bits = readModifierBits();
    // Lock, NumLock and the other Mod bits are left out, so the comparison in nativeEventFilter()
    // ignores them, just as the lock variants let the grab ignore them.
    m_relevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | bits.alt | bits.super;
    const std::uint32_t mask = hotKey.carbonModifiers;
    // Command becomes Control, Option becomes Alt and Control becomes Super; for example, command
    // plus shift grabs Control|Shift.
    grab->modifiers = std::uint16_t((mask & HotKey::commandMask ? XCB_MOD_MASK_CONTROL : 0)
                                    | (mask & HotKey::shiftMask ? XCB_MOD_MASK_SHIFT : 0)
                                    | (mask & HotKey::optionMask ? bits.alt : 0)
                                    | (mask & HotKey::controlMask ? bits.super : 0));
    // A press with NumLock or CapsLock on carries their bits too, and a
    // passive grab matches the modifiers exactly.
    grab->lockVariants = {0, XCB_MOD_MASK_LOCK, bits.numLock, std::uint16_t(bits.numLock | XCB_MOD_MASK_LOCK)};

    // All requests are sent before any is checked, so they travel together instead of waiting one
    // round trip each.
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint8_t keycode : grab->keycodes) {
        for (const std::uint16_t lock : grab->lockVariants) {
            // With owner_events off, grabbed presses are reported to the root window, and
            // asynchronous modes keep the keyboard and pointer processing events during the grab.
            cookies.push_back(xcb_grab_key_checked(m_connection, 0, m_root, std::uint16_t(grab->modifiers | lock),
                                                   keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool taken = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        // Any error, such as BadAccess when another client holds one of the combinations, counts
        // as taken; each error reply is freed.
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        // Releasing a combination another client holds leaves its grab alone.
        ungrab(*grab);
        emit refused(tr("Another application already uses this shortcut."));
        return;
    }
    m_grab = std::move(grab);
    // A new grab starts with the key counted as up.
    m_keyDown = false;
    emit registered();
}

void X11GlobalShortcut::unregisterHotKey()
{
    if (m_grab) {
        ungrab(*m_grab);
        m_grab.reset();
    }
}

void X11GlobalShortcut::ungrab(const Grab& grab)
{
    for (const std::uint8_t keycode : grab.keycodes) {
        for (const std::uint16_t lock : grab.lockVariants) {
            xcb_ungrab_key(m_connection, keycode, m_root, std::uint16_t(grab.modifiers | lock));
        }
    }
    // Ungrab requests expect no reply, so the flush sends them at once instead of leaving them
    // buffered.
    xcb_flush(m_connection);
}

bool X11GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Only xcb events matter, and only while a grab is held; everything else goes on to Qt.
    if (!m_grab || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client with SendEvent; masking it off treats those
    // like real key events.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // A key outside the grab goes on to Qt unchanged.
    if (std::find(m_grab->keycodes.begin(), m_grab->keycodes.end(), key->detail) == m_grab->keycodes.end()) {
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        // The grab holds until the key goes up, whatever was let go first.
        const bool wasDown = m_keyDown;
        m_keyDown = false;
        // A release is swallowed only when its press was swallowed, so a release whose press
        // passed through reaches Qt too.
        return wasDown;
    }
    // The match is exact over Shift, Control, Alt and Super: with Control+Shift registered,
    // Control+Shift+Alt on the same key passes through.
    if ((key->state & m_relevantModifiers) != m_grab->modifiers) {
        return false;
    }
    // Auto-repeat delivers further presses while m_keyDown is set; they are swallowed but do not
    // emit again.
    if (!m_keyDown) {
        m_keyDown = true;
        emit activated();
    }
    return true;
}

} // namespace quillvane
