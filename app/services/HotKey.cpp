/*
 * Reads, writes and renders the stored shortcut. load reads two settings through readSetting. That
 * helper turns a missing value, a thrown exception or text that fails parseUnsigned32 into none,
 * and load falls back to the default combination when either value is none. save writes each value
 * on its own and swallows failures. Both display methods take key names from HotKeyKeyTable:
 * displayString builds the symbol form itself, while nativeDisplayString lets QKeySequence order
 * and name the modifiers, with qtModifiers mapping the stored bits to Qt flags.
 */
#include "services/HotKey.h"

#include "data/SettingsRepository.h"
#include "models/StrictInteger.h"
#include "services/HotKeyKeyTable.h"

#include <QCoreApplication>
#include <QKeySequence>

#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace quillvane {

namespace {

// The settings' strict integer rule without a minus sign, within 32 bits.
std::optional<std::uint32_t> parseUnsigned32(std::string_view text)
{
    // A leading minus fails here, whatever parseStrictInteger would make of it, so no negative
    // value reaches the range check.
    if (text.starts_with('-')) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> value = parseStrictInteger(text);
    // The 64-bit result is checked against 4294967295 before the cast, so "4294967296" gives none
    // instead of wrapping to 0.
    if (!value || *value > std::int64_t(std::numeric_limits<std::uint32_t>::max())) {
        return std::nullopt;
    }
    return std::uint32_t(*value);
}

std::optional<std::uint32_t> readSetting(const SettingsRepository& settings, std::string_view key)
{
    try {
        const std::optional<std::string> text = settings.get(std::string(key));
        // A missing key and an unparseable value both come out as none, so load cannot tell them
        // apart.
        return text ? parseUnsigned32(*text) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void writeSetting(SettingsRepository& settings, std::string_view key, std::uint32_t value)
{
    try {
        settings.set(std::string(key), std::to_string(value));
    } catch (const std::exception&) {
        // Not stored; the shortcut still applies for this run.
    }
}

Qt::KeyboardModifiers qtModifiers(std::uint32_t mask)
{
    Qt::KeyboardModifiers modifiers;
    // The stored command bit becomes Qt's Ctrl and the stored control bit becomes Meta; for
    // example, the default mask 0x900 (0x800 | 0x100) gives Ctrl+Alt.
    modifiers.setFlag(Qt::ControlModifier, mask & HotKey::commandMask);
    modifiers.setFlag(Qt::AltModifier, mask & HotKey::optionMask);
    modifiers.setFlag(Qt::ShiftModifier, mask & HotKey::shiftMask);
    modifiers.setFlag(Qt::MetaModifier, mask & HotKey::controlMask);
    return modifiers;
}

QString unknownKeyName(std::uint32_t keyCode)
{
    return QCoreApplication::translate("HotKey", "Key %1").arg(keyCode);
}

} // namespace

HotKey HotKey::load(const SettingsRepository& settings)
{
    const std::optional<std::uint32_t> keyCode = readSetting(settings, keyCodeKey);
    if (!keyCode) {
        return defaultHotKey();
    }
    const std::optional<std::uint32_t> modifiers = readSetting(settings, modifiersKey);
    // Both values must read: a good key code with a bad mask still yields the whole default, not a
    // mix of the two.
    if (!modifiers) {
        return defaultHotKey();
    }
    return HotKey{*keyCode, *modifiers};
}

void HotKey::save(SettingsRepository& settings) const
{
    writeSetting(settings, keyCodeKey, keyCode);
    writeSetting(settings, modifiersKey, carbonModifiers);
}

QString HotKey::displayString() const
{
    QString text;
    if (carbonModifiers & controlMask) {
        text += QStringLiteral("⌃");
    }
    if (carbonModifiers & optionMask) {
        text += QStringLiteral("⌥");
    }
    if (carbonModifiers & shiftMask) {
        text += QStringLiteral("⇧");
    }
    if (carbonModifiers & commandMask) {
        text += QStringLiteral("⌘");
    }
    return text + keyName(keyCode);
}

QString HotKey::nativeDisplayString() const
{
    // Qt writes the modifiers in this desktop's order and words; a letter
    // key after them shows where they end.
    QString text =
        QKeySequence(QKeyCombination(qtModifiers(carbonModifiers), Qt::Key_A)).toString(QKeySequence::NativeText);
    // Drops the placeholder letter and keeps the modifier prefix with its separator, so
    // "Ctrl+Alt+A" becomes "Ctrl+Alt+".
    text.chop(1);
    const HotKeyKey* key = HotKeyKeyTable::byKeyCode(keyCode);
    return text
        + (key ? QKeySequence(key->qtKey).toString(QKeySequence::NativeText) : unknownKeyName(keyCode));
}

QString HotKey::keyName(std::uint32_t keyCode)
{
    const HotKeyKey* key = HotKeyKeyTable::byKeyCode(keyCode);
    if (!key) {
        return unknownKeyName(keyCode);
    }
    if (key->specialName) {
        return QString::fromUtf8(key->specialName);
    }
    // Only entries without a specialName reach here, and their keysyms equal their character, so
    // keysym 's' gives "S".
    return QString(QChar(char16_t(key->keysym))).toUpper();
}

} // namespace quillvane
