#pragma once

#include <string>

namespace quillvane {
class AppServices;
}

namespace quillvane::screenshots {

// The ids of the demonstration items, one of every kind and the special
// cases the screens show differently.
struct DemoItems
{
    std::string apiKey;         // expires in a few days, a favourite, prod
    std::string login;
    std::string sshKey;
    std::string envSet;         // staging
    std::string secureNote;
    std::string recoveryCodes;  // two codes used
    std::string expired;
    std::string trashed;
};

// Fills the (empty, unlocked) vault with made-up items through the item
// form model, as a user typing them would, then marks codes used and moves
// one item to the Trash through the item commands. Throws
// std::runtime_error when an item cannot be saved.
DemoItems fillDemoVault(AppServices& services);

} // namespace quillvane::screenshots
