#pragma once

#include <QString>

#include <exception>

namespace quillvane {

// The text a screen shows for a failed item command, save or reveal: the
// vault's own errors in the user's language, a file problem with its path
// and reason, anything else by its own description. Callers leave a user
// cancellation (isUserCancellation) unshown before asking.
QString describeError(const std::exception_ptr& error);

} // namespace quillvane
