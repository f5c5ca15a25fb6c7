#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string_view>

namespace quillvane {

class SettingsRepository;

// The quick-search shortcut as it is stored: a key position and a modifier
// mask, in the numbering the vault file has always used (the Carbon virtual
// key codes and modifier bits, so a stored shortcut means the same on every
// platform). HotKeyKeyTable maps the key codes to X11 keysyms and Qt keys.
struct HotKey
{
    static constexpr std::uint32_t commandMask = 0x100; // Ctrl on Linux
    static constexpr std::uint32_t shiftMask = 0x200;   // Shift
    static constexpr std::uint32_t optionMask = 0x800;  // Alt
    static constexpr std::uint32_t controlMask = 0x1000; // Super (Qt's Meta)

    static constexpr std::string_view keyCodeKey = "hotkey.keyCode";
    static constexpr std::string_view modifiersKey = "hotkey.modifiers";

    // The key labelled S on a US layout.
    std::uint32_t keyCode = 1;
    std::uint32_t carbonModifiers = optionMask | commandMask;

    bool operator==(const HotKey&) const = default;

    // ⌥⌘S (Ctrl+Alt+S).
    static HotKey defaultHotKey() { return HotKey{}; }

    // Both stored values, or the default when either is missing, unreadable
    // or not an unsigned 32-bit decimal (an optional "+", then digits only).
    static HotKey load(const SettingsRepository& settings);
    // The key code, then the modifiers; a failed write is skipped, so the
    // second is tried even when the first failed.
    void save(SettingsRepository& settings) const;

    // The symbol form: ⌃ control, ⌥ option, ⇧ shift, ⌘ command (those set,
    // in that order), then keyName(keyCode): "⌥⌘S", "⌘F5", "⌥⌘←".
    QString displayString() const;
    // The same combination as this desktop writes it: "Ctrl+Alt+S".
    QString nativeDisplayString() const;

    // The key's name: the special names (Space, ↩, ⇥, ⎋, ⌫, arrows, F1–F12),
    // else the key's character in upper case, else "Key {code}".
    static QString keyName(std::uint32_t keyCode);
};

} // namespace quillvane

Q_DECLARE_METATYPE(quillvane::HotKey)
