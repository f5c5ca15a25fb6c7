#pragma once

#include <cstdint>
#include <span>

namespace quillvane {

// One key a shortcut may use: its stored code (the Carbon virtual key code,
// a position on a US layout) and what that key is on this side: the X11
// keysym and its name (the name is also how the desktop portal writes a
// trigger), and the Qt key a key event reports for it.
struct HotKeyKey
{
    std::uint32_t keyCode;
    std::uint32_t keysym;
    const char* keysymName;
    int qtKey;
    // What Qt reports with Shift held on a US layout (⇧1 is "!"), or 0.
    int shiftedQtKey;
    // The symbol-form name, or null: the key's character in upper case.
    const char* specialName;
};

// Every letter, digit and punctuation key of the main block, Space, Return,
// Tab, Escape, Backspace, F1–F12 and the arrows. A code outside the table
// stays storable but no global shortcut can be made of it here.
struct HotKeyKeyTable
{
    HotKeyKeyTable() = delete;

    static std::span<const HotKeyKey> keys();
    // Null when the table has no such key.
    static const HotKeyKey* byKeyCode(std::uint32_t keyCode);
    static const HotKeyKey* byKeysym(std::uint32_t keysym);
    // Either the plain or the shifted Qt key.
    static const HotKeyKey* byQtKey(int qtKey);
};

} // namespace quillvane
