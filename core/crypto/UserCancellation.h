#pragma once

#include <exception>

namespace quillvane {

// Marks an error that only says the user stopped an operation (dismissed a
// presence prompt, cancelled a backup): callers stay silent about it. A
// base besides the error's own std::exception branch, so catching by this
// type works for any such error.
class UserCancellation
{
public:
    virtual ~UserCancellation() = default;
};

// True when `error`, or any exception nested inside it (std::nested_exception,
// however deep), is a UserCancellation.
bool isUserCancellation(const std::exception& error);
bool isUserCancellation(const std::exception_ptr& error);

} // namespace quillvane
