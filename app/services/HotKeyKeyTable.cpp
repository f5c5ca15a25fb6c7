/*
 * Holds the fixed table of keys a shortcut may use, with three linear lookups over it. Each entry
 * ties a stored key code to its X11 keysym and name and to its Qt key. Digits and punctuation also
 * carry the Qt key Shift produces, and special keys carry the symbol-form name that
 * HotKey::keyName prefers. findKey returns the first entry a predicate accepts, or null;
 * byKeyCode, byKeysym and byQtKey differ only in the field they match, and keys() exposes the
 * whole table as a span.
 */
#include "services/HotKeyKeyTable.h"

#include <Qt>

#include <algorithm>
#include <array>

namespace quillvane {

namespace {

// Keysyms of the Latin-1 block equal their character's code point.
constexpr std::uint32_t xkReturn = 0xff0d;
// These keysyms lie outside the Latin-1 block, so unlike the letter and punctuation entries they
// cannot be written as character literals.
constexpr std::uint32_t xkTab = 0xff09;
constexpr std::uint32_t xkBackSpace = 0xff08;
constexpr std::uint32_t xkEscape = 0xff1b;
constexpr std::uint32_t xkLeft = 0xff51;
constexpr std::uint32_t xkUp = 0xff52;
constexpr std::uint32_t xkRight = 0xff53;
constexpr std::uint32_t xkDown = 0xff54;
constexpr std::uint32_t xkF1 = 0xffbe; // F2 ... F12 follow in order

// Key codes are neither sorted nor contiguous (10 is absent), and each appears once. F-key keysyms
// are derived by offset, so F5 is xkF1 + 4.
constexpr std::array keyTable{
    // Letters, by position on a US layout.
    HotKeyKey{0, 'a', "a", Qt::Key_A, 0, nullptr},
    HotKeyKey{1, 's', "s", Qt::Key_S, 0, nullptr},
    HotKeyKey{2, 'd', "d", Qt::Key_D, 0, nullptr},
    HotKeyKey{3, 'f', "f", Qt::Key_F, 0, nullptr},
    HotKeyKey{4, 'h', "h", Qt::Key_H, 0, nullptr},
    HotKeyKey{5, 'g', "g", Qt::Key_G, 0, nullptr},
    HotKeyKey{6, 'z', "z", Qt::Key_Z, 0, nullptr},
    HotKeyKey{7, 'x', "x", Qt::Key_X, 0, nullptr},
    HotKeyKey{8, 'c', "c", Qt::Key_C, 0, nullptr},
    HotKeyKey{9, 'v', "v", Qt::Key_V, 0, nullptr},
    HotKeyKey{11, 'b', "b", Qt::Key_B, 0, nullptr},
    HotKeyKey{12, 'q', "q", Qt::Key_Q, 0, nullptr},
    HotKeyKey{13, 'w', "w", Qt::Key_W, 0, nullptr},
    HotKeyKey{14, 'e', "e", Qt::Key_E, 0, nullptr},
    HotKeyKey{15, 'r', "r", Qt::Key_R, 0, nullptr},
    HotKeyKey{16, 'y', "y", Qt::Key_Y, 0, nullptr},
    HotKeyKey{17, 't', "t", Qt::Key_T, 0, nullptr},
    HotKeyKey{31, 'o', "o", Qt::Key_O, 0, nullptr},
    HotKeyKey{32, 'u', "u", Qt::Key_U, 0, nullptr},
    HotKeyKey{34, 'i', "i", Qt::Key_I, 0, nullptr},
    HotKeyKey{35, 'p', "p", Qt::Key_P, 0, nullptr},
    HotKeyKey{37, 'l', "l", Qt::Key_L, 0, nullptr},
    HotKeyKey{38, 'j', "j", Qt::Key_J, 0, nullptr},
    HotKeyKey{40, 'k', "k", Qt::Key_K, 0, nullptr},
    HotKeyKey{45, 'n', "n", Qt::Key_N, 0, nullptr},
    HotKeyKey{46, 'm', "m", Qt::Key_M, 0, nullptr},
    // Digits, with what Shift makes of them.
    HotKeyKey{18, '1', "1", Qt::Key_1, Qt::Key_Exclam, nullptr},
    HotKeyKey{19, '2', "2", Qt::Key_2, Qt::Key_At, nullptr},
    HotKeyKey{20, '3', "3", Qt::Key_3, Qt::Key_NumberSign, nullptr},
    HotKeyKey{21, '4', "4", Qt::Key_4, Qt::Key_Dollar, nullptr},
    HotKeyKey{23, '5', "5", Qt::Key_5, Qt::Key_Percent, nullptr},
    HotKeyKey{22, '6', "6", Qt::Key_6, Qt::Key_AsciiCircum, nullptr},
    HotKeyKey{26, '7', "7", Qt::Key_7, Qt::Key_Ampersand, nullptr},
    HotKeyKey{28, '8', "8", Qt::Key_8, Qt::Key_Asterisk, nullptr},
    HotKeyKey{25, '9', "9", Qt::Key_9, Qt::Key_ParenLeft, nullptr},
    HotKeyKey{29, '0', "0", Qt::Key_0, Qt::Key_ParenRight, nullptr},
    // Punctuation of the main block.
    HotKeyKey{24, '=', "equal", Qt::Key_Equal, Qt::Key_Plus, nullptr},
    HotKeyKey{27, '-', "minus", Qt::Key_Minus, Qt::Key_Underscore, nullptr},
    HotKeyKey{30, ']', "bracketright", Qt::Key_BracketRight, Qt::Key_BraceRight, nullptr},
    HotKeyKey{33, '[', "bracketleft", Qt::Key_BracketLeft, Qt::Key_BraceLeft, nullptr},
    HotKeyKey{39, '\'', "apostrophe", Qt::Key_Apostrophe, Qt::Key_QuoteDbl, nullptr},
    HotKeyKey{41, ';', "semicolon", Qt::Key_Semicolon, Qt::Key_Colon, nullptr},
    HotKeyKey{42, '\\', "backslash", Qt::Key_Backslash, Qt::Key_Bar, nullptr},
    HotKeyKey{43, ',', "comma", Qt::Key_Comma, Qt::Key_Less, nullptr},
    HotKeyKey{44, '/', "slash", Qt::Key_Slash, Qt::Key_Question, nullptr},
    HotKeyKey{47, '.', "period", Qt::Key_Period, Qt::Key_Greater, nullptr},
    HotKeyKey{50, '`', "grave", Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, nullptr},
    // The keys with special names.
    HotKeyKey{49, ' ', "space", Qt::Key_Space, 0, "Space"},
    HotKeyKey{36, xkReturn, "Return", Qt::Key_Return, 0, "↩"},
    HotKeyKey{48, xkTab, "Tab", Qt::Key_Tab, Qt::Key_Backtab, "⇥"},
    HotKeyKey{53, xkEscape, "Escape", Qt::Key_Escape, 0, "⎋"},
    HotKeyKey{51, xkBackSpace, "BackSpace", Qt::Key_Backspace, 0, "⌫"},
    HotKeyKey{126, xkUp, "Up", Qt::Key_Up, 0, "↑"},
    HotKeyKey{125, xkDown, "Down", Qt::Key_Down, 0, "↓"},
    HotKeyKey{123, xkLeft, "Left", Qt::Key_Left, 0, "←"},
    HotKeyKey{124, xkRight, "Right", Qt::Key_Right, 0, "→"},
    HotKeyKey{122, xkF1, "F1", Qt::Key_F1, 0, "F1"},
    HotKeyKey{120, xkF1 + 1, "F2", Qt::Key_F2, 0, "F2"},
    HotKeyKey{99, xkF1 + 2, "F3", Qt::Key_F3, 0, "F3"},
    HotKeyKey{118, xkF1 + 3, "F4", Qt::Key_F4, 0, "F4"},
    HotKeyKey{96, xkF1 + 4, "F5", Qt::Key_F5, 0, "F5"},
    HotKeyKey{97, xkF1 + 5, "F6", Qt::Key_F6, 0, "F6"},
    HotKeyKey{98, xkF1 + 6, "F7", Qt::Key_F7, 0, "F7"},
    HotKeyKey{100, xkF1 + 7, "F8", Qt::Key_F8, 0, "F8"},
    HotKeyKey{101, xkF1 + 8, "F9", Qt::Key_F9, 0, "F9"},
    HotKeyKey{109, xkF1 + 9, "F10", Qt::Key_F10, 0, "F10"},
    HotKeyKey{103, xkF1 + 10, "F11", Qt::Key_F11, 0, "F11"},
    HotKeyKey{111, xkF1 + 11, "F12", Qt::Key_F12, 0, "F12"},
};

template <typename Matches>
const HotKeyKey* findKey(Matches matches)
{
    // A plain scan over the 68 entries; when more than one entry could match, the earliest wins.
    const auto found = std::find_if(keyTable.begin(), keyTable.end(), matches);
    // The pointer refers into the static constexpr table, so it stays valid for the whole run.
    return found == keyTable.end() ? nullptr : &*found;
}

} // namespace

std::span<const HotKeyKey> HotKeyKeyTable::keys()
{
    return keyTable;
}

const HotKeyKey* HotKeyKeyTable::byKeyCode(std::uint32_t keyCode)
{
    return findKey([keyCode](const HotKeyKey& key) { return key.keyCode == keyCode; });
}

const HotKeyKey* HotKeyKeyTable::byKeysym(std::uint32_t keysym)
{
    // X reports a letter typed with Shift by its capital's keysym.
    if (keysym >= 'A' && keysym <= 'Z') {
        // Adds 32 ('a' minus 'A'), so 'S' becomes 's'; the table holds only lower-case letter
        // keysyms.
        keysym += 'a' - 'A';
    }
    return findKey([keysym](const HotKeyKey& key) { return key.keysym == keysym; });
}

const HotKeyKey* HotKeyKeyTable::byQtKey(int qtKey)
{
    // Entries with no shifted meaning store 0 as shiftedQtKey, so without this guard a 0 would
    // match the first of them, the 'a' key.
    if (qtKey == 0) {
        return nullptr;
    }
    // Matching the shifted key too lets an event reported as Qt::Key_Exclam find the entry with
    // key code 18.
    return findKey([qtKey](const HotKeyKey& key) { return key.qtKey == qtKey || key.shiftedQtKey == qtKey; });
}

} // namespace quillvane
