/*
 * Converts a whole-vault payload to and from JSON text while keeping every string node in wiping
 * memory. encode builds a SecureJson tree through small per-record encoders and dumps it into
 * SecretBytes. decode parses the bytes and walks the tree with Reader objects, each holding one
 * JSON object and the dotted path that leads to it, so any missing key or wrong form throws
 * BackupPayloadError naming that place and never a value. After the form has been read, validate
 * checks what no vault can hold. Error places such as "items[3].secrets[1].slot" come from the
 * same key names the encoder writes.
 */
#include "domain/BackupPayload.h"

#include "domain/BackupPayloadError.h"
#include "domain/SecretBase64.h"
#include "domain/SecureJson.h"
#include "models/SecretBlob.h"

#include <climits>
#include <map>
#include <utility>

namespace quillvane {

namespace {

using Json = SecureJson;

// Field names of the payload; the record keys of items and projects are the
// column names.
namespace key {
constexpr const char* version = "version";
constexpr const char* exportedAt = "exportedAt";
constexpr const char* projects = "projects";
constexpr const char* items = "items";
constexpr const char* item = "item";
constexpr const char* projectName = "projectName";
constexpr const char* tags = "tags";
constexpr const char* secrets = "secrets";
constexpr const char* field = "field";
constexpr const char* slot = "slot";
constexpr const char* value = "value";
constexpr const char* createdAt = "createdAt";
} // namespace key

// ---- writing ----------------------------------------------------------------

Json text(std::string_view value)
{
    // String nodes hold WipingString, and Reader::textView reads them back through get_ref<const
    // WipingString&>, so every string the encoder writes has to be made through this helper.
    return Json(WipingString(value));
}

Json timestamp(Timestamp t)
{
    return text(formatIso8601Seconds(t));
}

// An absent optional writes no key at all; on reading, an absent key and a null both give no
// value.
void putOptional(Json& object, const char* name, const std::optional<std::string>& value)
{
    if (value)
        object[name] = text(*value);
}

void putOptional(Json& object, const char* name, const std::optional<Timestamp>& value)
{
    if (value)
        object[name] = timestamp(*value);
}

Json encodeItem(const SecretItem& item)
{
    Json object = Json::object();
    object["id"] = text(item.id);
    // Enums are written as their raw text; decodeItem maps it back and fails on any raw text it
    // does not know.
    object["kind"] = text(rawValue(item.kind));
    object["title"] = text(item.title);
    putOptional(object, "project_id", item.projectId);
    putOptional(object, "service", item.service);
    if (item.environment)
        object["environment"] = text(rawValue(*item.environment));
    putOptional(object, "url", item.url);
    putOptional(object, "username", item.username);
    Json metadata = Json::object();
    for (const auto& [name, value] : item.metadata)
        metadata[WipingString(name)] = text(value);
    object["metadata_json"] = std::move(metadata);
    // Written as a JSON boolean: Reader::boolean rejects 0 and 1, so it must not be written as a
    // number.
    object["favorite"] = item.favorite;
    putOptional(object, "expires_at", item.expiresAt);
    putOptional(object, "last_used_at", item.lastUsedAt);
    object["created_at"] = timestamp(item.createdAt);
    object["updated_at"] = timestamp(item.updatedAt);
    putOptional(object, "deleted_at", item.deletedAt);
    return object;
}

Json encodeProject(const Project& project)
{
    Json object = Json::object();
    object["id"] = text(project.id);
    object["name"] = text(project.name);
    object["sort_order"] = project.sortOrder;
    putOptional(object, "color", project.color);
    return object;
}

Json encodeSecret(const BackupPayload::Secret& secret)
{
    Json object = Json::object();
    object[key::field] = text(secret.field);
    object[key::slot] = secret.slot;
    // Moved into the node: the Base64 text exists once, in wiping memory.
    object[key::value] = Json(secretBase64Encode(secret.value.view()));
    object[key::createdAt] = timestamp(secret.createdAt);
    return object;
}

// ---- reading ----------------------------------------------------------------

// One JSON object being read, with its place in the document for errors.
class Reader
{
public:
    // A node that is not an object fails at once with this reader's own path, e.g. "items[2]" when
    // that array element is a string.
    Reader(const Json& object, std::string path)
        : m_object(object)
        , m_path(std::move(path))
    {
        if (!object.is_object())
            fail();
    }

    // With a name, the place is the path plus that key, e.g. path "items[3].item" and name "kind"
    // give "items[3].item.kind"; the root reader's empty path is reported as "top level".
    [[noreturn]] void fail(const char* name = nullptr) const
    {
        const std::string where = name ? place(name) : m_path;
        throw BackupPayloadError(where.empty() ? "top level" : where);
    }

    std::string place(const char* name) const { return m_path.empty() ? name : m_path + "." + name; }

    // A key that is present but null is returned as it is, so the caller's type check rejects it;
    // only optional() treats null as no value.
    const Json& required(const char* name) const
    {
        const auto it = m_object.find(name);
        if (it == m_object.end())
            fail(name);
        return *it;
    }

    // Absent and null both mean "no value".
    const Json* optional(const char* name) const
    {
        const auto it = m_object.find(name);
        return it == m_object.end() || it->is_null() ? nullptr : &*it;
    }

    // The view points into the JSON node and is valid only while the parsed tree lives; callers
    // copy it before the tree goes away.
    std::string_view textView(const Json& value, const char* name) const
    {
        if (!value.is_string())
            fail(name);
        const WipingString& text = value.get_ref<const WipingString&>();
        return {text.data(), text.size()};
    }

    std::string text(const char* name) const { return std::string(textView(required(name), name)); }

    std::optional<std::string> optionalText(const char* name) const
    {
        const Json* value = optional(name);
        if (!value)
            return std::nullopt;
        return std::string(textView(*value, name));
    }

    std::int64_t integer(const char* name) const
    {
        const Json& value = required(name);
        // An integer above INT64_MAX parses as unsigned and is rejected here rather than wrapping
        // to a negative number; floats such as 1.0 fail as well.
        if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
            fail(name);
        return value.get<std::int64_t>();
    }

    bool boolean(const char* name) const
    {
        const Json& value = required(name);
        if (!value.is_boolean())
            fail(name);
        return value.get<bool>();
    }

    Timestamp timestamp(const char* name) const { return parseTimestamp(required(name), name); }

    std::optional<Timestamp> optionalTimestamp(const char* name) const
    {
        const Json* value = optional(name);
        if (!value)
            return std::nullopt;
        return parseTimestamp(*value, name);
    }

    const Json& array(const char* name) const
    {
        const Json& value = required(name);
        if (!value.is_array())
            fail(name);
        return value;
    }

private:
    Timestamp parseTimestamp(const Json& value, const char* name) const
    {
        const auto parsed = parseIso8601Seconds(textView(value, name));
        if (!parsed)
            fail(name);
        return *parsed;
    }

    // Held by reference: a Reader must not outlive the tree it reads, which holds here because
    // each Reader is a local or temporary within decode.
    const Json& m_object;
    std::string m_path;
};

// e.g. "items" and 3 give "items[3]".
std::string indexed(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

SecretItem decodeItem(const Reader& in)
{
    SecretItem item;
    item.id = in.text("id");
    const auto kind = secretKindFromRaw(in.textView(in.required("kind"), "kind"));
    if (!kind)
        in.fail("kind");
    item.kind = *kind;
    item.title = in.text("title");
    item.projectId = in.optionalText("project_id");
    item.service = in.optionalText("service");
    if (const Json* environment = in.optional("environment")) {
        item.environment = deploymentEnvironmentFromRaw(in.textView(*environment, "environment"));
        if (!item.environment)
            in.fail("environment");
    }
    item.url = in.optionalText("url");
    item.username = in.optionalText("username");
    // Built only to check that metadata_json is an object and to report errors at its place; a
    // nullptr name makes a non-string value fail at "…metadata_json" itself.
    const Reader metadata(in.required("metadata_json"), in.place("metadata_json"));
    for (const auto& [name, value] : in.required("metadata_json").items()) {
        // The place names the field, never the user's key or value.
        item.metadata.emplace(std::string(name.data(), name.size()), std::string(metadata.textView(value, nullptr)));
    }
    item.favorite = in.boolean("favorite");
    item.expiresAt = in.optionalTimestamp("expires_at");
    item.lastUsedAt = in.optionalTimestamp("last_used_at");
    item.createdAt = in.timestamp("created_at");
    item.updatedAt = in.timestamp("updated_at");
    item.deletedAt = in.optionalTimestamp("deleted_at");
    return item;
}

BackupPayload::Secret decodeSecret(const Reader& in)
{
    BackupPayload::Secret secret;
    secret.field = in.text(key::field);
    // Any int64 is accepted here; the range of slots is checked by validate once the whole payload
    // is read.
    secret.slot = in.integer(key::slot);
    // Text that is not valid Base64 fails at "value"; the decoded bytes are moved, not copied,
    // into the secret.
    auto value = secretBase64Decode(in.textView(in.required(key::value), key::value));
    if (!value)
        in.fail(key::value);
    secret.value = std::move(*value);
    secret.createdAt = in.timestamp(key::createdAt);
    return secret;
}

BackupPayload::Item decodePayloadItem(const Reader& in)
{
    BackupPayload::Item entry;
    entry.item = decodeItem(Reader(in.required(key::item), in.place(key::item)));
    entry.projectName = in.optionalText(key::projectName);
    const Json& tags = in.array(key::tags);
    const std::string tagsPlace = in.place(key::tags);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Thrown directly because Reader::fail takes only key names, not indexes; e.g.
        // "items[0].tags[2]".
        if (!tags[i].is_string())
            throw BackupPayloadError(indexed(tagsPlace, i));
        const WipingString& name = tags[i].get_ref<const WipingString&>();
        entry.tags.emplace_back(name.data(), name.size());
    }
    const Json& secrets = in.array(key::secrets);
    const std::string secretsPlace = in.place(key::secrets);
    entry.secrets.reserve(secrets.size());
    for (std::size_t i = 0; i < secrets.size(); ++i)
        entry.secrets.push_back(decodeSecret(Reader(secrets[i], indexed(secretsPlace, i))));
    return entry;
}

Project decodeProject(const Reader& in)
{
    // A braced list is evaluated left to right, so the first bad field in this order is the one
    // reported.
    return {in.text("id"), in.text("name"), in.integer("sort_order"), in.optionalText("color")};
}

} // namespace

SecretBytes BackupPayload::encode() const
{
    Json root = Json::object();
    root[key::version] = version;
    root[key::exportedAt] = timestamp(exportedAt);
    Json projectList = Json::array();
    for (const Project& project : projects)
        projectList.push_back(encodeProject(project));
    root[key::projects] = std::move(projectList);

    Json itemList = Json::array();
    for (const Item& entry : items) {
        Json object = Json::object();
        object[key::item] = encodeItem(entry.item);
        if (entry.projectName)
            object[key::projectName] = text(*entry.projectName);
        Json tagList = Json::array();
        for (const std::string& tag : entry.tags)
            tagList.push_back(text(tag));
        object[key::tags] = std::move(tagList);
        Json secretList = Json::array();
        for (const Secret& secret : entry.secrets)
            secretList.push_back(encodeSecret(secret));
        object[key::secrets] = std::move(secretList);
        itemList.push_back(std::move(object));
    }
    root[key::items] = std::move(itemList);

    // Text read from the database need not be valid UTF-8; a stray byte
    // becomes U+FFFD rather than failing the whole backup.
    const WipingString text = root.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The bytes are copied into SecretBytes; the WipingString is wiped when it goes out of scope
    // at return.
    return SecretBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

BackupPayload BackupPayload::decode(std::span<const std::uint8_t> json)
{
    // parseSecureJson reports malformed input as a discarded value rather than by throwing, hence
    // the check.
    const Json root = parseSecureJson(json);
    if (root.is_discarded())
        throw BackupPayloadError("not JSON");
    // The empty path makes top-level errors name the bare key, e.g. "version", and "top level"
    // when the root is not an object.
    const Reader in(root, "");

    BackupPayload payload;
    payload.version = in.integer(key::version);
    payload.exportedAt = in.timestamp(key::exportedAt);
    const Json& projects = in.array(key::projects);
    for (std::size_t i = 0; i < projects.size(); ++i)
        payload.projects.push_back(decodeProject(Reader(projects[i], indexed(key::projects, i))));
    const Json& items = in.array(key::items);
    payload.items.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        payload.items.push_back(decodePayloadItem(Reader(items[i], indexed(key::items, i))));
    // Run only after every field has decoded, so a form error is always reported before a repeat
    // or a bad slot.
    payload.validate();
    return payload;
}

void BackupPayload::validate() const
{
    // Keys are views into the items' own ids, valid because validate is const and items does not
    // change while the map lives.
    std::map<std::string_view, std::size_t> itemIds;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string itemPlace = indexed(key::items, i);
        // When emplace finds the id already present, it returns the earlier entry, so the error
        // names both places, e.g. items[4].item.id and the earlier items[1].item.id.
        const auto [firstItem, newItem] = itemIds.emplace(items[i].item.id, i);
        if (!newItem)
            throw BackupPayloadError(itemPlace + ".item.id", BackupPayloadError::Problem::repeatedItem,
                                     indexed(key::items, firstItem->second) + ".item.id");
        // Cleared for each item: one field and slot may appear in different items, only not twice
        // in one item.
        std::map<std::pair<std::string_view, std::int64_t>, std::size_t> slots;
        const std::vector<Secret>& values = items[i].secrets;
        for (std::size_t j = 0; j < values.size(); ++j) {
            const std::string place = indexed(itemPlace + "." + key::secrets, j);
            // Both bounds are inclusive: slot historyLimit is accepted and historyLimit + 1 fails.
            if (values[j].slot < 0 || values[j].slot > SecretBlob::historyLimit)
                throw BackupPayloadError(place + "." + key::slot, BackupPayloadError::Problem::slotOutOfRange);
            const auto [first, isNew] = slots.emplace(std::pair{std::string_view(values[j].field), values[j].slot}, j);
            if (!isNew)
                throw BackupPayloadError(place, BackupPayloadError::Problem::repeatedSlot,
                                         indexed(itemPlace + "." + key::secrets, first->second));
        }
    }
}

} // namespace quillvane
