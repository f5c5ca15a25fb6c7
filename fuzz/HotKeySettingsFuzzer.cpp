// The quick-search shortcut's two stored settings, as any build or a hand
// edit of the database may have left them: loading takes both values or
// falls back to the default as a whole, agrees with the core's strict
// integer rule narrowed to unsigned 32 bits, and what it loads is saved in
// a form that loads the same.
//
// HotKey lives in the application (it names its keys through Qt), so this
// target builds HotKey.cpp and its key table with Qt Core and Gui.

#include "FuzzCheck.h"
#include "FuzzMaterial.h"

#include "data/AppDatabase.h"
#include "data/SettingsRepository.h"
#include "models/StrictInteger.h"
#include "services/HotKey.h"

#include <limits>

using namespace quillvane;
using namespace quillvane::fuzz;

namespace {

// An unsigned 32-bit decimal: the strict integer rule without a minus sign.
std::optional<std::uint32_t> storedUnsigned32(const std::optional<std::string>& text)
{
    if (!text || text->starts_with('-'))
        return std::nullopt;
    const auto value = parseStrictInteger(*text);
    if (!value || *value > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    return std::uint32_t(*value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const AppDatabase database = AppDatabase::inMemory();
    static SettingsRepository settings(database.dbQueue());
    const std::string keyCodeKey(HotKey::keyCodeKey);
    const std::string modifiersKey(HotKey::modifiersKey);

    const HotKeyTexts texts = unframeHotKeyTexts({data, size});
    settings.set(keyCodeKey, texts.keyCode);
    settings.set(modifiersKey, texts.modifiers);

    const HotKey loaded = HotKey::load(settings);
    const auto keyCode = storedUnsigned32(settings.get(keyCodeKey));
    const auto modifiers = storedUnsigned32(settings.get(modifiersKey));
    FUZZ_CHECK(loaded == (keyCode && modifiers ? HotKey{*keyCode, *modifiers} : HotKey::defaultHotKey()));

    loaded.save(settings);
    FUZZ_CHECK(settings.get(keyCodeKey) == std::to_string(loaded.keyCode));
    FUZZ_CHECK(settings.get(modifiersKey) == std::to_string(loaded.carbonModifiers));
    FUZZ_CHECK(HotKey::load(settings) == loaded);

    FUZZ_CHECK(!loaded.displayString().isEmpty());
    FUZZ_CHECK(!loaded.nativeDisplayString().isEmpty());
    return 0;
}
