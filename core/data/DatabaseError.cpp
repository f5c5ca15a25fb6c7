/*
 * Stores SQLite's extended result code beside the message kept by std::runtime_error.
 */
#include "data/DatabaseError.h"

namespace quillvane {

DatabaseError::DatabaseError(int extendedCode, const std::string& message)
    : std::runtime_error(message)
    , m_extendedCode(extendedCode)
{
}

} // namespace quillvane
