#pragma once

#include "crypto/UserCancellation.h"

#include <stdexcept>
#include <string>

namespace quillvane {

// The user's presence was not confirmed, so a value was not opened or the
// vault was not unlocked.
class AuthenticationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The prompt was dismissed by the user or cancelled by the application (for
// example because the vault locked while it was showing). Never shown to the
// user.
class AuthenticationCancelled : public AuthenticationError, public UserCancellation
{
public:
    AuthenticationCancelled()
        : AuthenticationError("Authentication was cancelled.")
    {
    }
};

// The user could not be confirmed (wrong password, refused by policy) or no
// prompt could be shown; what() says which, for the user.
class AuthenticationFailed : public AuthenticationError
{
public:
    using AuthenticationError::AuthenticationError;
};

} // namespace quillvane
