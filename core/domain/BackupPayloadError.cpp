/*
 * Turns a place in a backup payload and the kind of problem found there into a readable message,
 * and keeps the place, the kind and the earlier place for callers to inspect. Messages name places
 * only, never the values found at them.
 */
#include "domain/BackupPayloadError.h"

#include "models/SecretBlob.h"

namespace quillvane {

namespace {

std::string message(const std::string& where, BackupPayloadError::Problem problem, const std::string& earlier)
{
    // unreadable leaves the switch and gets the generic message below, as does any value outside
    // the listed enumerators.
    switch (problem) {
    case BackupPayloadError::Problem::unreadable:
        break;
    case BackupPayloadError::Problem::repeatedItem:
        return "The backup holds two items with one id (" + earlier + " and " + where + ").";
    case BackupPayloadError::Problem::slotOutOfRange:
        return "The backup's value at " + where + " is in a history slot that does not exist (only 0 to "
            + std::to_string(SecretBlob::historyLimit) + ").";
    case BackupPayloadError::Problem::repeatedSlot:
        return "The backup holds two values for one field and slot (" + earlier + " and " + where + ").";
    }
    return "The backup's contents could not be read (" + where + ").";
}

} // namespace

BackupPayloadError::BackupPayloadError(const std::string& where, Problem problem, const std::string& earlier)
    : std::runtime_error(message(where, problem, earlier))
    , m_where(where)
    , m_problem(problem)
    , m_earlier(earlier)
{
}

} // namespace quillvane
