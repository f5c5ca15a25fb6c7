/*
 * Maps each Symbol to a bundled resource name and up to two icon-theme names in one table. A
 * static_assert checks that entry i holds Symbol(i), which lets entry() index the table by the
 * enum value. The untinted symbolIcon prefers a matching theme icon and otherwise falls back to
 * the bundled SVG drawn by SymbolIconEngine. The tinted overload always uses the bundled SVG.
 */
#include "models/SymbolIcons.h"

#include "models/SymbolIconEngine.h"


#include <array>

namespace quillvane {

namespace {

struct SymbolEntry
{
    Symbol symbol;
    // The resource's file stem: symbolResource turns "arrow.clockwise" into
    // ":/icons/arrow.clockwise.svg".
    const char* name;
    // Freedesktop icon-theme names, best first; null when no theme name
    // means the same thing (ours is then always used).
    std::array<const char*, 2> themeNames;
};

// The one table of the application's pictures, in the order of Symbol.
constexpr std::array<SymbolEntry, 46> symbolTable{{
    {Symbol::arrowClockwise, "arrow.clockwise", {"view-refresh", nullptr}},
    {Symbol::arrowTriangle2Circlepath, "arrow.triangle.2.circlepath", {"view-refresh", nullptr}},
    {Symbol::arrowUturnBackward, "arrow.uturn.backward", {"edit-undo", nullptr}},
    {Symbol::bellSlash, "bell.slash", {"notifications-disabled", nullptr}},
    {Symbol::checkmarkCircle, "checkmark.circle", {"emblem-default", nullptr}},
    {Symbol::checkmarkCircleFill, "checkmark.circle.fill", {nullptr, nullptr}},
    {Symbol::chevronDown, "chevron.down", {"go-down", nullptr}},
    {Symbol::chevronRight, "chevron.right", {"go-next", nullptr}},
    {Symbol::circleFill, "circle.fill", {nullptr, nullptr}},
    {Symbol::clipboard, "clipboard", {"edit-paste", nullptr}},
    {Symbol::clock, "clock", {"document-open-recent", nullptr}},
    {Symbol::dice, "dice", {nullptr, nullptr}},
    {Symbol::docOnClipboard, "doc.on.clipboard", {"edit-paste", nullptr}},
    {Symbol::docOnDoc, "doc.on.doc", {"edit-copy", nullptr}},
    {Symbol::exclamationmarkTriangle, "exclamationmark.triangle", {"dialog-warning", nullptr}},
    {Symbol::externaldrive, "externaldrive", {"drive-harddisk", nullptr}},
    {Symbol::eye, "eye", {"view-visible", "view-reveal"}},
    {Symbol::eyeSlash, "eye.slash", {"view-hidden", "view-conceal"}},
    {Symbol::folder, "folder", {"folder", nullptr}},
    {Symbol::gearshape, "gearshape", {"preferences-system", nullptr}},
    {Symbol::hourglass, "hourglass", {"content-loading", nullptr}},
    {Symbol::key, "key", {"dialog-password", nullptr}},
    {Symbol::keyFill, "key.fill", {nullptr, nullptr}},
    {Symbol::keyHorizontal, "key.horizontal", {"dialog-password", "password"}},
    {Symbol::lifepreserver, "lifepreserver", {"help-browser", "help-contents"}},
    {Symbol::line3HorizontalDecreaseCircle, "line.3.horizontal.decrease.circle", {nullptr, nullptr}},
    {Symbol::line3HorizontalDecreaseCircleFill, "line.3.horizontal.decrease.circle.fill", {nullptr, nullptr}},
    {Symbol::listBulletRectangle, "list.bullet.rectangle", {"text-x-script", "view-list-text"}},
    {Symbol::lock, "lock", {"object-locked", "system-lock-screen"}},
    {Symbol::lockFill, "lock.fill", {"object-locked", "system-lock-screen"}},
    {Symbol::lockOpen, "lock.open", {"object-unlocked", nullptr}},
    {Symbol::lockShield, "lock.shield", {"security-high", nullptr}},
    {Symbol::magnifyingglass, "magnifyingglass", {"edit-find", "system-search"}},
    {Symbol::noteText, "note.text", {"text-x-generic", "accessories-text-editor"}},
    {Symbol::paintpalette, "paintpalette", {"preferences-desktop-theme", nullptr}},
    {Symbol::pencil, "pencil", {"document-edit", "edit-rename"}},
    {Symbol::personBadgeKey, "person.badge.key", {"user-identity", "avatar-default"}},
    {Symbol::plus, "plus", {"list-add", nullptr}},
    {Symbol::squareAndArrowUp, "square.and.arrow.up", {"document-export", "document-send"}},
    {Symbol::star, "star", {"non-starred", nullptr}},
    {Symbol::starFill, "star.fill", {"starred", nullptr}},
    {Symbol::tag, "tag", {"tag", nullptr}},
    {Symbol::terminal, "terminal", {"utilities-terminal", nullptr}},
    {Symbol::trash, "trash", {"user-trash", nullptr}},
    {Symbol::trashSlash, "trash.slash", {nullptr, nullptr}},
    {Symbol::trayFull, "tray.full", {"mail-folder-inbox", nullptr}},
}};

// Entry i must hold Symbol(i), so a reordered row, or a row dropped from the middle, fails the
// build. The last row must be trayFull.
constexpr bool tableFollowsEnum()
{
    for (std::size_t i = 0; i < symbolTable.size(); ++i) {
        if (symbolTable[i].symbol != Symbol(i)) {
            return false;
        }
    }
    return symbolTable.back().symbol == Symbol::trayFull;
}
static_assert(tableFollowsEnum(), "symbolTable lists every Symbol in declaration order");

// A compile-time array of just the symbols, in table order, so allSymbols can return a span over
// static storage.
constexpr std::array<Symbol, symbolTable.size()> symbols = [] {
    std::array<Symbol, symbolTable.size()> all{};
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = symbolTable[i].symbol;
    }
    return all;
}();

const SymbolEntry& entry(Symbol symbol)
{
    // Indexes directly by the enum value, relying on the order that tableFollowsEnum checks.
    return symbolTable[std::size_t(symbol)];
}

} // namespace

std::span<const Symbol> allSymbols()
{
    // The span points at a static array, so it stays valid for the whole run.
    return symbols;
}

QString symbolName(Symbol symbol)
{
    return QString::fromLatin1(entry(symbol).name);
}

QString symbolResource(Symbol symbol)
{
    return QStringLiteral(":/icons/%1.svg").arg(symbolName(symbol));
}

QIcon symbolIcon(Symbol symbol)
{
    // Theme names are tried in order and null slots are skipped. For eye, "view-visible" wins if
    // the theme has it, then "view-reveal", then the bundled SVG. A row with both slots null
    // always gets the bundled SVG.
    for (const char* themeName : entry(symbol).themeNames) {
        if (themeName && QIcon::hasThemeIcon(QLatin1String(themeName))) {
            return QIcon::fromTheme(QLatin1String(themeName));
        }
    }
    // QIcon takes ownership of the engine passed to it.
    return QIcon(new SymbolIconEngine(symbolResource(symbol)));
}

QIcon symbolIcon(Symbol symbol, const QColor& tint)
{
    // Skips the theme entirely, so the tint is always applied to the bundled SVG.
    return QIcon(new SymbolIconEngine(symbolResource(symbol), tint));
}

} // namespace quillvane
