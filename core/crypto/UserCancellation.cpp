/*
 * Searches an error and every exception nested inside it for a UserCancellation, recursing through
 * each std::nested_exception's stored pointer; the exception_ptr overload rethrows the pointer to
 * reach the object.
 */
#include "crypto/UserCancellation.h"

namespace quillvane {

bool isUserCancellation(const std::exception& error)
{
    if (dynamic_cast<const UserCancellation*>(&error))
        return true;
    const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
    if (!nested || !nested->nested_ptr())
        return false;
    return isUserCancellation(nested->nested_ptr());
}

bool isUserCancellation(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isUserCancellation(e);
    } catch (...) {
        return false;
    }
}

} // namespace quillvane
