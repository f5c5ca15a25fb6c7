/*
 * Maps each SecretKind to its plural title, its singular title and its symbol, each through one
 * switch over the six kinds. The titles are looked up in the "KindVocabulary" translation context
 * at call time, so they follow whatever language is loaded when they are asked for. The three
 * functions share no state.
 */
#include "models/KindVocabulary.h"

#include <QCoreApplication>

namespace quillvane {

QString kindTitle(SecretKind kind)
{
    switch (kind) {
    case SecretKind::apiKey: return QCoreApplication::translate("KindVocabulary", "API Keys");
    case SecretKind::login: return QCoreApplication::translate("KindVocabulary", "Logins");
    case SecretKind::sshKey: return QCoreApplication::translate("KindVocabulary", "SSH Keys");
    case SecretKind::envSet: return QCoreApplication::translate("KindVocabulary", ".env Sets");
    case SecretKind::secureNote: return QCoreApplication::translate("KindVocabulary", "Secure Notes");
    case SecretKind::recoveryCodes: return QCoreApplication::translate("KindVocabulary", "Recovery Codes");
    }
    // Reached only by a value that no case names; the title is then empty.
    return {};
}

QString kindSingularTitle(SecretKind kind)
{
    switch (kind) {
    case SecretKind::apiKey: return QCoreApplication::translate("KindVocabulary", "API Key");
    case SecretKind::login: return QCoreApplication::translate("KindVocabulary", "Login");
    case SecretKind::sshKey: return QCoreApplication::translate("KindVocabulary", "SSH Key");
    case SecretKind::envSet: return QCoreApplication::translate("KindVocabulary", ".env Set");
    case SecretKind::secureNote: return QCoreApplication::translate("KindVocabulary", "Secure Note");
    // The same words as the plural: a list of codes is one item.
    case SecretKind::recoveryCodes:
        // The disambiguation text gives this entry a translation key of its own, so a language can
        // word one item differently from the plural title while the English stays the same.
        return QCoreApplication::translate("KindVocabulary", "Recovery Codes", "one item of that kind");
    }
    return {};
}

Symbol kindSymbol(SecretKind kind)
{
    switch (kind) {
    case SecretKind::apiKey: return Symbol::keyHorizontal;
    case SecretKind::login: return Symbol::personBadgeKey;
    case SecretKind::sshKey: return Symbol::terminal;
    case SecretKind::envSet: return Symbol::listBulletRectangle;
    case SecretKind::secureNote: return Symbol::noteText;
    case SecretKind::recoveryCodes: return Symbol::lifepreserver;
    }
    // A kind that no case names falls back to the generic key symbol rather than to no picture.
    return Symbol::key;
}

} // namespace quillvane
