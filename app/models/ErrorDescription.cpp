/*
 * Turns a captured exception into the message a screen shows by rethrowing it and matching on its
 * type. Vault codes and missing records become fixed translated texts, and a file write failure
 * names its path and reason. Any other standard exception shows its own what() text. Everything
 * else, including an empty what(), gets one generic sentence.
 */
#include "models/ErrorDescription.h"

#include "common/OwnerOnlyFile.h"
#include "data/RecordNotFoundError.h"
#include "models/VaultError.h"

#include <QCoreApplication>

namespace quillvane {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("ErrorDescription", text);
}

} // namespace

QString describeError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const VaultError& vault) {
        // A vault code that is not listed here leaves the catch without returning, so it gets the
        // generic text at the end.
        switch (vault.code()) {
        case VaultError::Code::itemNotFound:
            return translated(QT_TRANSLATE_NOOP("ErrorDescription", "The item could not be found."));
        case VaultError::Code::secretNotFound:
            return translated(QT_TRANSLATE_NOOP("ErrorDescription", "The secret value could not be found."));
        }
    } catch (const RecordNotFoundError&) {
        return translated(QT_TRANSLATE_NOOP("ErrorDescription", "The item could not be found."));
    } catch (const FileWriteError& file) {
        return translated(QT_TRANSLATE_NOOP("ErrorDescription", "Can't write %1: %2")).arg(file.path, file.reason);
    } catch (const std::exception& other) {
        const QString text = QString::fromUtf8(other.what());
        // An exception whose what() is empty falls through to the generic message.
        if (!text.isEmpty()) {
            return text;
        }
    } catch (...) {
    }
    return translated(QT_TRANSLATE_NOOP("ErrorDescription", "The operation failed."));
}

} // namespace quillvane
