#pragma once

#include "models/SecretKind.h"
#include "models/SymbolIcons.h"

#include <QString>

namespace quillvane {

// How item kinds are named and pictured wherever they are listed: the
// sidebar's Kinds group (plural), the item screens and the New Item menu
// (singular). Texts are translated.
QString kindTitle(SecretKind kind);         // "API Keys"
QString kindSingularTitle(SecretKind kind); // "API Key"
Symbol kindSymbol(SecretKind kind);

} // namespace quillvane
