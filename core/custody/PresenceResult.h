#pragma once

#include <string>

namespace quillvane {

// How a presence prompt ended.
struct PresenceResult
{
    enum class Outcome {
        success,   // the user proved their presence
        cancelled, // dismissed by the user, or cancelled by the application
        failed,    // refused, or the prompt could not be shown; see message
    };

    Outcome outcome = Outcome::failed;
    // For `failed`: a sentence for the user. Empty otherwise.
    std::string message;

    static PresenceResult success() { return {Outcome::success, {}}; }
    static PresenceResult cancelled() { return {Outcome::cancelled, {}}; }
    static PresenceResult failed(std::string message) { return {Outcome::failed, std::move(message)}; }
};

} // namespace quillvane
