/*
 * Backs the form that creates or edits one secret item. Setters hold the user's text in m_values,
 * m_envText and related fields, wiping replaced text. For an edited item, loadForEditing() reveals
 * the stored environment variables or recovery codes on the background tasks; while that runs, or
 * after it fails, save() refuses. save() validates the form, builds a SavePlan on the main thread,
 * and then on the worker either creates the item or rewrites the stored row's metadata and sets or
 * deletes only the secrets that differ from what was loaded. Results come back through saved(),
 * saveFinished() and saveError.
 */
#include "models/ItemFormModel.h"

#include "common/AssignIfChanged.h"
#include "common/BackgroundTasks.h"
#include "common/SecretText.h"
#include "crypto/UserCancellation.h"
#include "domain/DotEnvFile.h"
#include "domain/SecretVault.h"
#include "domain/WipingAllocator.h"
#include "models/ErrorDescription.h"
#include "models/FieldLabels.h"
#include "models/Identifier.h"
#include "models/KindTemplate.h"
#include "models/StoredCodeLines.h"
#include "models/UnicodeText.h"
#include "models/VaultError.h"

#include <algorithm>
#include <utility>

namespace quillvane {

namespace {

QString fromUtf8(std::string_view text)
{
    // A string_view need not be null-terminated, so the explicit length is passed; the cast
    // matches Qt's size type.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString fromKey(std::string_view key)
{
    return fromUtf8(key);
}

// Trimmed of spaces and tabs (titles, project and tag names).
std::string trimmedSpaces(const QString& text)
{
    // toStdString converts to UTF-8, which is what the unicode trim helpers take.
    const std::string utf8 = text.toStdString();
    return std::string(unicode::trimWhitespace(utf8));
}

// Trimmed of spaces, tabs and line breaks (service, URL, user name and the
// other plain fields); none when nothing is left.
std::optional<std::string> trimmedField(const QString& text)
{
    const std::string utf8 = text.toStdString();
    const std::string_view trimmed = unicode::trimWhitespaceAndNewlines(utf8);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

// The same trim on secret text, without a plain copy on the way.
QString trimmedSecret(const QString& text)
{
    const SecretBytes bytes = toSecretBytes(text);
    // The trimmed view points into bytes, so the QString is built before bytes goes out of scope
    // at the end of the function.
    return fromUtf8(unicode::trimWhitespaceAndNewlines(textView(bytes)));
}

// `start` plus `days` calendar days in the user's calendar and time zone:
// the expiry policy's own arithmetic, for a day count of the form's choice.
std::optional<Timestamp> calendarDaysAfter(Timestamp start, std::int64_t days)
{
    // The policy holds a single entry, giving apiKey the requested days; the apiKey kind only
    // carries the day count into the policy's date arithmetic.
    const ExpiryPolicy fixed{{{SecretKind::apiKey, days}}};
    return fixed.expiryDate(SecretKind::apiKey, start);
}

SecretBytes joinLines(const std::vector<SecretBytes>& lines)
{
    // Lines are joined with '\n' between them and none at the end. For example, "a" and "b" give
    // "a\nb"; an empty vector gives empty bytes.
    WipingBytes joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            joined.push_back('\n');
        }
        joined.insert(joined.end(), lines[i].view().begin(), lines[i].view().end());
    }
    return SecretBytes(std::span<const std::uint8_t>(joined.data(), joined.size()));
}

bool isItemColumnField(std::string_view key)
{
    // These keys have their own SecretItem members (environment comes from m_environment), so
    // applyMetadata keeps them out of the metadata map.
    return key == "service" || key == "url" || key == "username" || key == "environment";
}

} // namespace

struct ItemFormModel::SavePlan
{
    // This defaults to creating; planSave sets it from isEditing().
    bool creating = true;
    SecretItem item;            // metadata applied; projectId of an existing project
    // When this is set, planSave has cleared item.projectId, and the worker fills it in from this
    // name.
    std::string newProjectName; // found or created on the worker when set
    std::vector<std::string> tags;
    SecretFields createSecrets;
    std::vector<std::pair<std::string, SecretBytes>> setSecrets;
    // Full field names, prefix included, as the vault expects them.
    std::vector<std::string> deletedFields;
};

struct ItemFormModel::LoadedEnv
{
    std::vector<DotEnvFile::Entry> entries; // revealed before any failure
    std::exception_ptr error;
};

struct ItemFormModel::LoadedCodes
{
    std::vector<SecretBytes> lines;
    SecretBytes editorText; // with the used marks
};

std::optional<int> ItemFormModel::days(ExpiryPreset preset)
{
    // Only the four day presets have a count; none and custom return nothing. applyMetadata calls
    // days() only from its default branch, which those two never reach.
    switch (preset) {
    case ExpiryPreset::days30: return 30;
    case ExpiryPreset::days90: return 90;
    case ExpiryPreset::days180: return 180;
    case ExpiryPreset::days365: return 365;
    case ExpiryPreset::none:
    case ExpiryPreset::custom: break;
    }
    return std::nullopt;
}

ItemFormModel::ItemFormModel(Services services, ExpiryPolicy expiryPolicy, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_expiryPolicy(std::move(expiryPolicy))
    , m_id(QUuid::createUuid())
{
    const Timestamp now = m_services.vault.now();
    // The initial custom date is 90 days ahead. If the calendar arithmetic yields nothing, it
    // falls back to now.
    m_customExpiry = calendarDaysAfter(now, 90).value_or(now);
}

ItemFormModel::ItemFormModel(std::optional<SecretKind> kind, Services services, ExpiryPolicy expiryPolicy,
                             QObject* parent)
    : ItemFormModel(services, std::move(expiryPolicy), parent)
{
    if (kind) {
        m_kind = kind;
        // Choosing the kind up front also picks the policy's default expiry; prefill() does the
        // same for a detected kind.
        applyDefaultExpiry(*kind);
    }
}

ItemFormModel::ItemFormModel(const SecretItem& item, Services services, ExpiryPolicy expiryPolicy, QObject* parent)
    : ItemFormModel(services, std::move(expiryPolicy), parent)
{
    // The kept copy later supplies the id, kind, timestamps and recovery-code bookkeeping when the
    // plan is built.
    m_editedItem = item;
    m_kind = item.kind;
    m_title = fromUtf8(item.title);
    // Missing columns become empty strings. insert stores them directly, unlike setValue, which
    // skips empty text for an absent key.
    m_values.insert(QStringLiteral("service"), fromUtf8(item.service.value_or("")));
    m_values.insert(QStringLiteral("url"), fromUtf8(item.url.value_or("")));
    m_values.insert(QStringLiteral("username"), fromUtf8(item.username.value_or("")));
    // Metadata keys share m_values with template fields, so a template field whose key is in
    // metadata shows its stored text.
    for (const auto& [key, value] : item.metadata) {
        m_values.insert(fromUtf8(key), fromUtf8(value));
    }
    m_projectId = fromUtf8(item.projectId.value_or(""));
    m_environment = item.environment;
    m_favorite = item.favorite;
    // Any stored expiry is shown as a custom date, even if its length matches a preset.
    if (item.expiresAt) {
        m_expiryPreset = ExpiryPreset::custom;
        m_customExpiry = *item.expiresAt;
    }
    try {
        QStringList names;
        // Tags are read synchronously on the main thread while the form is being built.
        for (const Tag& tag : m_services.items.tags(item.id)) {
            names << fromUtf8(tag.name);
        }
        m_tagsText = names.join(QStringLiteral(", "));
    } catch (const std::exception&) {
        // The tags text starts empty.
    }
}

ItemFormModel::~ItemFormModel()
{
    // Every value is wiped, plain fields included, since m_values does not tell secret keys from
    // plain ones.
    for (QString& text : m_values) {
        wipe(text);
    }
    wipe(m_envText);
}

void ItemFormModel::setKind(std::optional<SecretKind> kind)
{
    assignIfChanged(m_kind, kind, this, &ItemFormModel::kindChanged);
}

void ItemFormModel::setTitle(const QString& title)
{
    assignIfChanged(m_title, title, this, &ItemFormModel::titleChanged);
}

void ItemFormModel::setValue(const QString& key, const QString& text)
{
    const auto it = m_values.find(key);
    // A key not yet present is added only for non-empty text, so clearing an unknown field emits
    // nothing.
    if (it == m_values.end()) {
        if (text.isEmpty()) {
            return;
        }
        m_values.insert(key, text);
    } else {
        if (*it == text) {
            return;
        }
        // The old text is wiped before it is replaced, so no stale copy is left in the map.
        wipe(*it);
        *it = text;
    }
    emit valuesChanged();
}

void ItemFormModel::setEnvText(const QString& text)
{
    // Unchanged text returns early, without wiping or signalling.
    if (m_envText == text) {
        return;
    }
    wipe(m_envText);
    m_envText = text;
    emit envTextChanged();
}

void ItemFormModel::setTagsText(const QString& text)
{
    assignIfChanged(m_tagsText, text, this, &ItemFormModel::tagsTextChanged);
}

void ItemFormModel::setProjectId(const QString& projectId)
{
    assignIfChanged(m_projectId, projectId, this, &ItemFormModel::projectIdChanged);
}

void ItemFormModel::setNewProjectName(const QString& name)
{
    assignIfChanged(m_newProjectName, name, this, &ItemFormModel::newProjectNameChanged);
}

void ItemFormModel::setEnvironment(std::optional<DeploymentEnvironment> environment)
{
    assignIfChanged(m_environment, environment, this, &ItemFormModel::environmentChanged);
}

void ItemFormModel::setExpiryPreset(ExpiryPreset preset)
{
    assignIfChanged(m_expiryPreset, preset, this, &ItemFormModel::expiryPresetChanged);
}

void ItemFormModel::setCustomExpiry(Timestamp date)
{
    assignIfChanged(m_customExpiry, date, this, &ItemFormModel::customExpiryChanged);
}

void ItemFormModel::setFavorite(bool favorite)
{
    assignIfChanged(m_favorite, favorite, this, &ItemFormModel::favoriteChanged);
}

void ItemFormModel::setReplacingCodes(bool replacing)
{
    assignIfChanged(m_replacingCodes, replacing, this, &ItemFormModel::replacingCodesChanged);
}

void ItemFormModel::setLoading(bool loading)
{
    assignIfChanged(m_isLoading, loading, this, &ItemFormModel::isLoadingChanged);
}

void ItemFormModel::setSaving(bool saving)
{
    assignIfChanged(m_isSaving, saving, this, &ItemFormModel::isSavingChanged);
}

void ItemFormModel::setSaveError(const QString& message)
{
    assignIfChanged(m_saveError, message, this, &ItemFormModel::saveErrorChanged);
}

void ItemFormModel::setValidationMessage(const QString& message)
{
    assignIfChanged(m_validationMessage, message, this, &ItemFormModel::validationMessageChanged);
}

std::vector<RecoveryCodes::Code> ItemFormModel::parsedCodes() const
{
    // The codes are parsed again on each call from the current "codes" text, so callers always see
    // the editor's present state.
    return RecoveryCodes::parse(toSecretBytes(value(QStringLiteral("codes"))));
}

std::vector<Project> ItemFormModel::availableProjects() const
{
    try {
        // A failing read gives an empty list rather than an exception.
        return m_services.projects.all();
    } catch (const std::exception&) {
        return {};
    }
}

void ItemFormModel::applyDefaultExpiry(SecretKind kind)
{
    // Only TTLs equal to a preset length map to that preset; any other value, for example 60,
    // gives none.
    switch (m_expiryPolicy.ttl(kind)) {
    case 30: setExpiryPreset(ExpiryPreset::days30); break;
    case 90: setExpiryPreset(ExpiryPreset::days90); break;
    case 180: setExpiryPreset(ExpiryPreset::days180); break;
    case 365: setExpiryPreset(ExpiryPreset::days365); break;
    default: setExpiryPreset(ExpiryPreset::none); break;
    }
}

void ItemFormModel::prefill(const QString& text, const SecretDetector::Detection& detection)
{
    setKind(detection.kind);
    applyDefaultExpiry(detection.kind);
    // Recovery codes and environment sets keep the pasted text whole; other kinds put the trimmed
    // text into their primary field, if the template has one.
    switch (detection.kind) {
    case SecretKind::recoveryCodes: loadCodes(text); break;
    case SecretKind::envSet: setEnvText(text); break;
    default:
        if (const FieldSpec* primary = KindTemplate::of(detection.kind).primaryField()) {
            setValue(fromKey(primary->key), trimmedSecret(text));
        }
        break;
    }
    if (detection.service) {
        setValue(QStringLiteral("service"), fromUtf8(*detection.service));
        // A detected service fills both the service field and the title.
        setTitle(fromUtf8(*detection.service));
    }
}

void ItemFormModel::loadCodes(const QString& text)
{
    setValue(QStringLiteral("codes"), text);
    // An existing user name is kept; the account hint only fills an empty one.
    if (!value(QStringLiteral("username")).isEmpty()) {
        return;
    }
    const SecretBytes bytes = toSecretBytes(text);
    if (const std::optional<std::string> hint = RecoveryCodes::accountHint(textView(bytes))) {
        setValue(QStringLiteral("username"), fromUtf8(*hint));
    }
}

void ItemFormModel::loadForEditing()
{
    // m_loadStarted makes this one-shot. New items, and kinds other than the two below, load
    // nothing.
    if (!m_editedItem || m_loadStarted) {
        return;
    }
    m_loadStarted = true;
    if (m_editedItem->kind == SecretKind::envSet) {
        loadEnvironment(*m_editedItem);
    } else if (m_editedItem->kind == SecretKind::recoveryCodes && !m_replacingCodes) {
        loadStoredCodes(*m_editedItem);
    }
}

void ItemFormModel::loadEnvironment(const SecretItem& item)
{
    setLoading(true);
    m_services.tasks.run(
        this,
        [items = m_services.items, vault = &m_services.vault, itemId = item.id] {
            // Only the current value (slot 0) of each environment variable is kept; earlier slots
            // and other fields are dropped.
            std::vector<SecretBlob> rows = items.blobs(itemId);
            std::erase_if(rows, [](const SecretBlob& row) {
                return row.slot != 0 || !row.field.starts_with(SecretItem::envFieldPrefix);
            });
            // In the order they were created, as the user wrote them.
            std::stable_sort(rows.begin(), rows.end(),
                             [](const SecretBlob& a, const SecretBlob& b) { return a.createdAt < b.createdAt; });
            LoadedEnv loaded;
            for (const SecretBlob& row : rows) {
                // Each variable is revealed separately; the first failure stops the loop but keeps
                // the entries revealed so far.
                try {
                    loaded.entries.push_back({row.field.substr(SecretItem::envFieldPrefix.size()),
                                              vault->reveal(itemId, row.field, 0)});
                } catch (...) {
                    loaded.error = std::current_exception();
                    break;
                }
            }
            return loaded;
        },
        [this](Outcome<LoadedEnv> outcome) {
            if (!outcome.succeeded()) {
                failLoading(outcome.error());
                return;
            }
            LoadedEnv& loaded = outcome.value();
            for (const DotEnvFile::Entry& entry : loaded.entries) {
                // The values are copied into the baseline before the error check, so the entries
                // revealed before a failure are recorded too. For a repeated key, the later entry
                // wins.
                m_originalEnv.insert_or_assign(entry.key, SecretBytes(entry.value.view()));
            }
            if (loaded.error) {
                failLoading(loaded.error);
                return;
            }
            // The editor text is rebuilt from the entries, and loading ends only after every
            // variable was revealed.
            setEnvText(toSecretText(DotEnvFile::serialize(loaded.entries)));
            setLoading(false);
        });
}

void ItemFormModel::loadStoredCodes(const SecretItem& item)
{
    setLoading(true);
    m_services.tasks.run(
        this,
        [vault = &m_services.vault, itemId = item.id, used = item.usedRecoveryCodes()] {
            LoadedCodes loaded;
            loaded.lines = storedCodeLines(vault->reveal(itemId, "codes", 0));
            // The lines are the stored codes; the editor text is the same codes with the used ones
            // marked from the item's record.
            loaded.editorText = RecoveryCodes::serialize(markedCodes(loaded.lines, used));
            return loaded;
        },
        [this](Outcome<LoadedCodes> outcome) {
            if (!outcome.succeeded()) {
                failLoading(outcome.error());
                return;
            }
            // m_originalCodes is the baseline both for change detection in addSecretEdits and for
            // matching dates in usedCodes.
            m_originalCodes = std::move(outcome.value().lines);
            setValue(QStringLiteral("codes"), toSecretText(outcome.value().editorText));
            setLoading(false);
        });
}

void ItemFormModel::failLoading(const std::exception_ptr& error)
{
    // This flag, not the message, is what makes save() refuse; nothing shown here clears it.
    assignIfChanged(m_valuesUnavailable, true, this, &ItemFormModel::valuesUnavailableChanged);
    // A cancellation at the prompt gives the message without an error description.
    if (isUserCancellation(error)) {
        setSaveError(tr("The current values were not loaded, so this form can't save anything, not even its "
                        "other fields. Close it and open the item again."));
    } else {
        setSaveError(tr("The current values could not be loaded (%1), so this form can't save anything, not even "
                        "its other fields. Close it and open the item again.")
                         .arg(describeError(error)));
    }
    setLoading(false);
}

QString ItemFormModel::validate() const
{
    // Checks run in this order (kind, title, per-kind content), and the first failure is the one
    // reported.
    if (!m_kind) {
        return tr("Choose a kind.");
    }
    if (trimmedSpaces(m_title).empty()) {
        return tr("A title is required.");
    }
    switch (*m_kind) {
    case SecretKind::recoveryCodes:
        if (parsedCodes().empty()) {
            return tr("Add at least one recovery code.");
        }
        break;
    case SecretKind::envSet:
        if (DotEnvFile::parse(toSecretBytes(m_envText)).empty()) {
            return tr("Add at least one KEY=VALUE line.");
        }
        break;
    default:
        // When editing, an empty secret field means keep the stored value (addSecretEdits skips
        // empty text), so it is not required.
        if (isEditing()) {
            break;
        }
        if (const FieldSpec* primary = KindTemplate::of(*m_kind).primaryField();
            primary && value(fromKey(primary->key)).isEmpty()) {
            return tr("%1 is required.").arg(fieldLabelInSentence(*primary));
        }
        break;
    }
    return {};
}

std::vector<std::string> ItemFormModel::splitTags(const QString& tagsText)
{
    std::vector<std::string> names;
    // For example, "a, b,,c" gives "a", "b" and "c"; pieces are trimmed of spaces and tabs.
    for (const QString& piece : tagsText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        names.push_back(trimmedSpaces(piece));
    }
    return names;
}

void ItemFormModel::save()
{
    // A save already running ignores the call without emitting saveFinished.
    if (m_isSaving) {
        return;
    }
    if (m_valuesUnavailable || m_isLoading) {
        // Values the user has not seen would be deleted or overwritten;
        // saveError already says why (the screen disables saving while
        // loading).
        emit saveFinished(false);
        return;
    }
    setValidationMessage(validate());
    // m_kind is tested again so that planSave's *m_kind is never reached without a kind.
    if (!m_validationMessage.isEmpty() || !m_kind) {
        emit saveFinished(false);
        return;
    }
    // The plan is built from form state on the main thread; only the plan, the vault and service
    // copies reach the worker.
    SavePlan plan = planSave(m_services.vault.now());
    setSaving(true);
    m_services.tasks.run(
        this,
        [vault = &m_services.vault, items = m_services.items, projects = m_services.projects,
         plan = std::move(plan)]() mutable {
            if (!plan.newProjectName.empty()) {
                // A new project name takes precedence over the chosen project id; it is resolved
                // here so creation happens on the worker.
                plan.item.projectId = projects.findOrCreate(plan.newProjectName).id;
            }
            if (plan.creating) {
                vault->create(plan.item, plan.tags, plan.createSecrets);
                return;
            }
            // The row as it is now, with the form's fields written over it:
            // what others changed meanwhile (last use, the trash) stays.
            std::optional<SecretItem> stored = items.fetch(plan.item.id);
            if (!stored) {
                throw VaultError::itemNotFound(plan.item.id);
            }
            stored->title = plan.item.title;
            stored->projectId = plan.item.projectId;
            stored->service = plan.item.service;
            stored->environment = plan.item.environment;
            stored->url = plan.item.url;
            stored->username = plan.item.username;
            stored->metadata = plan.item.metadata;
            stored->favorite = plan.item.favorite;
            stored->expiresAt = plan.item.expiresAt;
            // Metadata and tags are written first, then changed secrets, then deletions.
            vault->updateMetadata(*stored, plan.tags);
            for (const auto& [field, value] : plan.setSecrets) {
                vault->setSecret(stored->id, field, value);
            }
            for (const std::string& field : plan.deletedFields) {
                vault->deleteSecret(stored->id, field);
            }
        },
        [this](Outcome<void> outcome) {
            // The saving flag is cleared before any signal, so handlers see the form as idle.
            setSaving(false);
            if (!outcome.succeeded()) {
                setSaveError(describeError(outcome.error()));
                emit saveFinished(false);
                return;
            }
            emit saved();
            emit saveFinished(true);
        });
}

ItemFormModel::SavePlan ItemFormModel::planSave(Timestamp now) const
{
    SavePlan plan;
    // For a new item, a fresh id and timestamps are set here; for an edit, the kept copy is the
    // base, so its id and createdAt stay.
    plan.creating = !isEditing();
    if (plan.creating) {
        plan.item.id = newIdentifier();
        plan.item.kind = *m_kind;
        plan.item.createdAt = now;
        plan.item.updatedAt = now;
    } else {
        plan.item = *m_editedItem;
    }
    plan.item.title = trimmedSpaces(m_title);
    plan.newProjectName = trimmedSpaces(m_newProjectName);
    // The project id is reset, then set only when no new name is given and a project is chosen.
    plan.item.projectId = std::nullopt;
    if (plan.newProjectName.empty() && !m_projectId.isEmpty()) {
        plan.item.projectId = m_projectId.toStdString();
    }
    plan.tags = splitTags(m_tagsText);
    applyMetadata(plan.item, now);
    if (plan.creating) {
        plan.createSecrets = secretsForCreate();
    } else {
        addSecretEdits(plan);
    }
    return plan;
}

void ItemFormModel::applyMetadata(SecretItem& item, Timestamp now) const
{
    // The used-code record is read before it is overwritten below, so usedCodes can carry the old
    // dates over.
    const std::map<std::int64_t, Timestamp> previouslyUsed = item.usedRecoveryCodes();
    item.environment = m_environment;
    item.favorite = m_favorite;
    item.service = trimmedField(value(QStringLiteral("service")));
    item.url = trimmedField(value(QStringLiteral("url")));
    item.username = trimmedField(value(QStringLiteral("username")));

    // Metadata is rebuilt from the kind's template alone, so keys not in the template are dropped
    // on save.
    item.metadata.clear();
    for (const FieldSpec& field : KindTemplate::of(item.kind).fields) {
        if (field.isSecret || isItemColumnField(field.key)) {
            continue;
        }
        if (std::optional<std::string> text = trimmedField(value(fromKey(field.key)))) {
            item.metadata.emplace(field.key, std::move(*text));
        }
    }
    if (item.kind == SecretKind::recoveryCodes) {
        const std::vector<RecoveryCodes::Code> codes = parsedCodes();
        item.setRecoveryCodeCount(std::int64_t(codes.size()));
        item.setUsedRecoveryCodes(usedCodes(codes, previouslyUsed, now));
    }

    switch (m_expiryPreset) {
    case ExpiryPreset::none: item.expiresAt = std::nullopt; break;
    case ExpiryPreset::custom: item.expiresAt = m_customExpiry; break;
    // The default branch covers the four day presets, where days() always has a value.
    default: item.expiresAt = calendarDaysAfter(now, *days(m_expiryPreset)); break;
    }
}

std::map<std::int64_t, Timestamp> ItemFormModel::usedCodes(const std::vector<RecoveryCodes::Code>& codes,
                                                           const std::map<std::int64_t, Timestamp>& previouslyUsed,
                                                           Timestamp now) const
{
    // Dates follow the code's value, not its position: a used code moved
    // in the editor keeps the day it was used.
    std::map<std::int64_t, Timestamp> used;
    // For example, with original codes [A, B, C] and B used on day d, editor codes [B used, A
    // used] give {1: d, 2: now}.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!codes[i].used) {
            continue;
        }
        Timestamp date = now;
        for (const auto& [position, day] : previouslyUsed) {
            // Stored positions are 1-based; any outside the original list are ignored.
            if (position >= 1 && std::size_t(position) <= m_originalCodes.size()
                && m_originalCodes[std::size_t(position) - 1].isEqual(codes[i].value)) {
                date = day; // a later position wins, as in a value -> date map
            }
        }
        used[std::int64_t(i) + 1] = date;
    }
    return used;
}

SecretBytes ItemFormModel::codesBlob() const
{
    std::vector<SecretBytes> values;
    // The range-for keeps the parsed vector alive for the loop, so each value can be moved out of
    // it.
    for (RecoveryCodes::Code& code : parsedCodes()) {
        values.push_back(std::move(code.value));
    }
    return joinLines(values);
}

SecretFields ItemFormModel::secretsForCreate() const
{
    SecretFields secrets;
    // Only non-empty secret fields are stored.
    for (const FieldSpec& field : KindTemplate::of(*m_kind).secretFields()) {
        const QString text = value(fromKey(field.key));
        if (!text.isEmpty()) {
            secrets.insert_or_assign(std::string(field.key), toSecretBytes(text));
        }
    }
    if (*m_kind == SecretKind::envSet) {
        for (DotEnvFile::Entry& entry : DotEnvFile::parse(toSecretBytes(m_envText))) {
            // Variable names get the env prefix; a later duplicate in the text overwrites an
            // earlier one.
            secrets.insert_or_assign(std::string(SecretItem::envFieldPrefix) + entry.key, std::move(entry.value));
        }
    }
    if (*m_kind == SecretKind::recoveryCodes) {
        // This replaces any "codes" entry from the loop above, whose raw editor text still carries
        // the used marks.
        secrets.insert_or_assign("codes", codesBlob());
    }
    return secrets;
}

void ItemFormModel::addSecretEdits(SavePlan& plan) const
{
    const SecretKind kind = plan.item.kind;
    for (const FieldSpec& field : KindTemplate::of(kind).secretFields()) {
        const QString text = value(fromKey(field.key));
        // The codes field is handled below, because its text contains marks; empty text leaves the
        // stored secret as it is.
        if (field.key != "codes" && !text.isEmpty()) {
            plan.setSecrets.emplace_back(std::string(field.key), toSecretBytes(text));
        }
    }
    if (kind == SecretKind::recoveryCodes) {
        SecretBytes codes = codesBlob();
        // For example, originals "a" and "b" against the parsed codes "a" and "b" compare equal,
        // and no write is planned.
        if (!codes.isEqual(joinLines(m_originalCodes))) {
            plan.setSecrets.emplace_back("codes", std::move(codes));
        }
    }
    if (kind == SecretKind::envSet) {
        // Parsing into a map both removes duplicates and gives a key order for the writes.
        std::map<std::string, SecretBytes> variables; // a later duplicate wins
        for (DotEnvFile::Entry& entry : DotEnvFile::parse(toSecretBytes(m_envText))) {
            variables.insert_or_assign(entry.key, std::move(entry.value));
        }
        const std::string prefix(SecretItem::envFieldPrefix);
        for (auto& [name, text] : variables) {
            const auto original = m_originalEnv.find(name);
            // New variables, and ones whose value differs from the loaded one, are written.
            if (original == m_originalEnv.end() || !original->second.isEqual(text)) {
                plan.setSecrets.emplace_back(prefix + name, std::move(text));
            }
        }
        // For example, originals {A, B} and text "A=<same>\nC=2" set C and delete B.
        for (const auto& entry : m_originalEnv) {
            if (!variables.contains(entry.first)) {
                plan.deletedFields.push_back(prefix + entry.first);
            }
        }
    }
}

} // namespace quillvane
