/*
 * Carries out item commands on the main thread. It owns the single open form and replaces that
 * form on each form command. Reveals, stores and file writes are handed to the background task
 * runner. Their outcomes come back as callbacks, and failures go through run() and report() into
 * lastError, except user cancellations. It also holds the state screens bind to: the last error,
 * the pending purge list and the open rotation. Secret copies capture a generation number, so
 * dropCopiesInFlight can discard reveals that finish later.
 */
#include "models/ItemActions.h"

#include "common/AssignIfChanged.h"
#include "common/BackgroundTasks.h"
#include "common/OwnerOnlyFile.h"
#include "common/SecretText.h"
#include "common/Utf8TextFile.h"
#include "crypto/UserCancellation.h"
#include "domain/DotEnvFile.h"
#include "domain/RecoveryCodes.h"
#include "domain/SecretVault.h"
#include "domain/WipingAllocator.h"
#include "models/AppNavigationState.h"
#include "models/ErrorDescription.h"
#include "models/ItemFormModel.h"
#include "models/SecretDetector.h"
#include "models/StoredCodeLines.h"
#include "models/VaultError.h"
#include "platform/FileDialogs.h"
#include "services/ClipboardService.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quillvane {

namespace {

// A file name without its extension; a leading dot starts no extension
// (".env" stays ".env").
QString stemOf(const QString& fileName)
{
    // lastIndexOf gives -1 when there is no dot and 0 for a leading dot, so only a later dot cuts.
    // For example, "codes.txt" becomes "codes", ".env" stays ".env" and "a.b.txt" becomes "a.b".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// An environment set from a file is named after its folder (the project
// the .env file belongs to).
QString envSetTitle(const QString& path)
{
    // For /work/api/.env the folder is "api", and that becomes the form's title.
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().dirName();
    // The file name is used instead when either the stem or the folder name is empty.
    if (stemOf(info.fileName()).isEmpty() || folder.isEmpty()) {
        return info.fileName();
    }
    return folder;
}

} // namespace

ItemActions::ItemActions(SecretVault& vault, ItemRepository items, ProjectRepository projects,
                         ClipboardService& clipboard, AppNavigationState& navigation,
                         std::function<ExpiryPolicy()> expiryPolicy, BackgroundTasks& tasks, FileDialogs& dialogs,
                         PlainClipboard plainClipboard, QObject* parent)
    : QObject(parent)
    , m_vault(vault)
    , m_items(std::move(items))
    , m_projects(std::move(projects))
    , m_clipboard(clipboard)
    , m_navigation(navigation)
    , m_expiryPolicy(std::move(expiryPolicy))
    , m_tasks(tasks)
    , m_dialogs(dialogs)
    , m_plainClipboard(std::move(plainClipboard))
{
}

ItemActions::~ItemActions() = default;

template <typename Work>
void ItemActions::run(Work work)
{
    using Result = std::invoke_result_t<Work&>;
    // A successful result is ignored. Only a failed outcome reaches report().
    m_tasks.run(this, std::move(work), [this](Outcome<Result> outcome) {
        if (!outcome.succeeded()) {
            report(outcome.error());
        }
    });
}

void ItemActions::report(const std::exception_ptr& error)
{
    // A cancelled prompt leaves lastError as it was, neither setting it nor clearing it.
    if (!isUserCancellation(error)) {
        setLastError(describeError(error));
    }
}

void ItemActions::setLastError(const QString& message)
{
    assignIfChanged(m_lastError, message, this, &ItemActions::lastErrorChanged);
}

void ItemActions::noUnusedCodes()
{
    setLastError(tr("No unused codes left."));
}

std::optional<SecretItem> ItemActions::fetch(const std::string& itemId) const
{
    // Any repository exception, a missing record among them, reads as no item. Callers then treat
    // the id as stale and do nothing.
    try {
        return m_items.fetch(itemId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<SecretItem> ItemActions::selectedItem() const
{
    const std::optional<QString> id = m_navigation.selectedItemId();
    // No selected id, or an id whose item can no longer be fetched, both give no item.
    return id ? fetch(id->toStdString()) : std::nullopt;
}

// Forms -------------------------------------------------------------------

void ItemActions::openForm(ItemFormModel* form)
{
    // deleteLater is used rather than delete because a screen may still be using the old form
    // during the current event.
    if (m_form) {
        m_form->deleteLater();
    }
    // m_form is a QPointer, so it becomes null if the form is destroyed elsewhere, and the null
    // checks here stay valid.
    m_form = form;
    emit formChanged();
}

void ItemActions::closeForm()
{
    // With no form open this emits nothing, so a repeated close does not signal twice.
    if (!m_form) {
        return;
    }
    m_form->deleteLater();
    m_form = nullptr;
    emit formChanged();
}

void ItemActions::newItem(std::optional<SecretKind> kind)
{
    // The form is parented to this object and gets the expiry policy as it stands at this moment.
    openForm(new ItemFormModel(kind, {m_vault, m_items, m_projects, m_tasks}, m_expiryPolicy(), this));
}

void ItemActions::newItemFromClipboard()
{
    // If no text reader is bound, the clipboard reads as an empty string.
    QString text = m_plainClipboard.text ? m_plainClipboard.text() : QString();
    const SecretBytes bytes = toSecretBytes(text);
    // The detector is given RecoveryCodes::looksLikeCodeList, the same test newRecoveryCodes
    // applies to dropped files.
    const SecretDetector detector(&RecoveryCodes::looksLikeCodeList);
    const std::optional<SecretDetector::Detection> detection = detector.detect(textView(bytes));

    // With a detection, the form opens with the detected kind and is prefilled. Without one, it
    // opens with no kind and nothing filled in.
    auto* form = new ItemFormModel(detection ? std::optional(detection->kind) : std::nullopt,
                                   {m_vault, m_items, m_projects, m_tasks}, m_expiryPolicy(), this);
    if (detection) {
        form->prefill(text, *detection);
    }
    // The clipboard text is wiped only after prefill has used it.
    wipe(text);
    openForm(form);
}

std::optional<QString> ItemActions::readDroppedText(const QString& path)
{
    // The problem starts as unreadable, so a read that fails without reporting a problem counts as
    // silent.
    TextFileProblem problem = TextFileProblem::unreadable;
    std::optional<QString> text = readUtf8TextFile(path, maxDroppedFileBytes, &problem);
    // An unreadable file opens nothing, silently.
    if (!text && problem != TextFileProblem::unreadable) {
        const QString name = QFileInfo(path).fileName();
        // Too-large files and non-UTF-8 files get separate messages. Each names only the file, not
        // its folder.
        setLastError(problem == TextFileProblem::tooLarge
                         ? tr("“%1” is larger than 1 MiB, so it was not opened.").arg(name)
                         : tr("“%1” is not UTF-8 text, so it was not opened.").arg(name));
    }
    return text;
}

void ItemActions::newEnvSet(const QString& path)
{
    std::optional<QString> text = readDroppedText(path);
    if (!text) {
        return;
    }
    auto* form = new ItemFormModel(SecretKind::envSet, {m_vault, m_items, m_projects, m_tasks}, m_expiryPolicy(),
                                   this);
    form->setTitle(envSetTitle(path));
    // The form takes the raw text, and the local copy is wiped right after.
    form->setEnvText(*text);
    wipe(*text);
    openForm(form);
}

bool ItemActions::newRecoveryCodes(const QString& path)
{
    std::optional<QString> text = readDroppedText(path);
    if (!text) {
        return false;
    }
    bool isCodeList = false;
    {
        // The SecretBytes copy lives only inside this block, so it is gone before the form is
        // built.
        const SecretBytes bytes = toSecretBytes(*text);
        isCodeList = RecoveryCodes::looksLikeCodeList(textView(bytes));
    }
    // When the file is not a code list, the text is wiped and false is returned, and no error is
    // set.
    if (!isCodeList) {
        wipe(*text);
        return false;
    }
    auto* form = new ItemFormModel(SecretKind::recoveryCodes, {m_vault, m_items, m_projects, m_tasks},
                                   m_expiryPolicy(), this);
    // The title is the file name without its extension, so "github-codes.txt" becomes
    // "github-codes".
    form->setTitle(stemOf(QFileInfo(path).fileName()));
    form->loadCodes(*text);
    wipe(*text);
    openForm(form);
    return true;
}

void ItemActions::edit(const SecretItem& item)
{
    auto* form = new ItemFormModel(item, {m_vault, m_items, m_projects, m_tasks}, m_expiryPolicy(), this);
    openForm(form);
    // loadForEditing is called after openForm, so the form is already the current one when its
    // load starts.
    form->loadForEditing();
}

void ItemActions::editSelection()
{
    if (const std::optional<SecretItem> item = selectedItem()) {
        edit(*item);
    }
}

void ItemActions::replaceCodes(const SecretItem& item)
{
    auto* form = new ItemFormModel(item, {m_vault, m_items, m_projects, m_tasks}, m_expiryPolicy(), this);
    // Unlike edit(), the current values are not loaded; the form is switched to replacing the code
    // list instead.
    form->setReplacingCodes(true);
    openForm(form);
}

// Copies ------------------------------------------------------------------

void ItemActions::copy(const SecretItem& item, const std::string& field, std::int64_t slot)
{
    // The reveal runs on the worker with its own copies of the id, field and slot. The vault is
    // captured by pointer.
    m_tasks.run(
        this, [vault = &m_vault, itemId = item.id, field, slot] { return vault->reveal(itemId, field, slot); },
        [this, generation = m_copyGeneration](Outcome<SecretBytes> outcome) {
            if (generation != m_copyGeneration) {
                return;
            }
            if (!outcome.succeeded()) {
                report(outcome.error());
                return;
            }
            // The revealed bytes are moved out of the outcome into the clipboard service.
            m_clipboard.copy(outcome.takeValue());
        });
}

void ItemActions::copyPrimary(const SecretItem& item)
{
    // A code list never copies its "codes" field whole. It takes one code instead, the first
    // unused one.
    if (item.kind == SecretKind::recoveryCodes) {
        copyRecoveryCode(item);
    } else if (const FieldSpec* primary = KindTemplate::of(item.kind).primaryField()) {
        copy(item, std::string(primary->key), 0);
    }
}

void ItemActions::copyPrimaryOfSelection()
{
    if (const std::optional<SecretItem> item = selectedItem()) {
        copyPrimary(*item);
    }
}

void ItemActions::copyRecoveryCode(const SecretItem& item, std::optional<std::int64_t> index)
{
    // The stored count and used marks as they are now, not as the caller
    // last saw them.
    const std::optional<SecretItem> current = fetch(item.id);
    if (!current || current->deletedAt) {
        return;
    }
    const std::map<std::int64_t, Timestamp> used = current->usedRecoveryCodes();
    const std::int64_t count = current->recoveryCodeCount();
    std::int64_t position = 0;
    if (index) {
        position = *index;
    } else {
        // Positions count from 1. For example, with a count of 5 and codes 1 and 2 used, this
        // picks 3. If all 5 are used, the position stays 0.
        for (std::int64_t p = 1; p <= count; ++p) {
            if (!used.contains(p)) {
                position = p;
                break;
            }
        }
        if (position == 0) {
            noUnusedCodes();
            return;
        }
    }
    // An explicit index past the count, such as 7 of 5, is reported as no unused codes.
    if (position > count) {
        noUnusedCodes();
        return;
    }
    // An explicit index of zero or less does nothing, and shows no message.
    if (position < 1) {
        return;
    }
    m_tasks.run(
        this,
        [vault = &m_vault, itemId = item.id, position]() -> std::optional<SecretBytes> {
            // The stored lines can disagree with the count checked above, so the position is
            // checked again against them. If it is out of range, nothing is copied and nothing is
            // marked.
            std::vector<SecretBytes> lines = storedCodeLines(vault->reveal(itemId, "codes", 0));
            if (std::size_t(position) > lines.size()) {
                return std::nullopt;
            }
            return std::move(lines[std::size_t(position) - 1]);
        },
        [this, generation = m_copyGeneration, itemId = item.id, position](Outcome<std::optional<SecretBytes>> outcome) {
            if (generation != m_copyGeneration) {
                return;
            }
            if (!outcome.succeeded()) {
                report(outcome.error());
                return;
            }
            if (!outcome.value()) {
                return;
            }
            m_clipboard.copy(std::move(*outcome.value()));
            // Marked after the copy: a failed store leaves it copied but
            // unmarked.
            run([items = m_items, itemId, position, now = m_vault.now()] {
                if (!items.markRecoveryCode(itemId, position, now)) {
                    throw VaultError::itemNotFound(itemId);
                }
            });
        });
}

void ItemActions::copyMetadata(const QString& value)
{
    // Empty text, or no bound setter, copies nothing.
    if (!value.isEmpty() && m_plainClipboard.setText) {
        m_plainClipboard.setText(value);
    }
}

void ItemActions::copyText(SecretBytes value)
{
    if (!value.isEmpty()) {
        m_clipboard.copy(std::move(value));
    }
}

void ItemActions::copyUsernameOfSelection()
{
    if (const std::optional<SecretItem> item = selectedItem(); item && item->username) {
        copyMetadata(QString::fromStdString(*item->username));
    }
}

void ItemActions::copyURLOfSelection()
{
    if (const std::optional<SecretItem> item = selectedItem(); item && item->url) {
        copyMetadata(QString::fromStdString(*item->url));
    }
}

void ItemActions::dropCopiesInFlight()
{
    // This only invalidates callbacks already started. Copies begun later capture the new value.
    ++m_copyGeneration;
}

void ItemActions::setRecoveryCode(const SecretItem& item, std::int64_t index, bool used)
{
    // An item gone meanwhile has nothing to mark.
    run([items = m_items, itemId = item.id, index, used, now = m_vault.now()] {
        // When used is false, no timestamp is passed, which clears the mark. The boolean result is
        // ignored.
        items.markRecoveryCode(itemId, index, used ? std::optional(now) : std::nullopt);
    });
}

// Rotation ----------------------------------------------------------------

void ItemActions::beginRotate(const SecretItem& item, const std::string& field)
{
    // A field the kind's template does not declare opens no rotate sheet and leaves m_rotating as
    // it was.
    for (const FieldSpec& spec : KindTemplate::of(item.kind).fields) {
        if (spec.key == field) {
            assignIfChanged(m_rotating, Rotation{item, spec}, this, &ItemActions::rotatingChanged);
            return;
        }
    }
}

void ItemActions::clearRotating()
{
    assignIfChanged(m_rotating, std::nullopt, this, &ItemActions::rotatingChanged);
}

void ItemActions::rotate(const SecretItem& item, const std::string& field, const QString& newValue)
{
    // Now, not when the vault gets to it: a prompt may keep it waiting.
    const std::optional<Timestamp> expiry = m_expiryPolicy().expiryDate(item.kind, m_vault.now());
    // The new value becomes SecretBytes here on the main thread. setExpiry runs only after rotate
    // returns, so if rotate throws, the expiry is never touched.
    run([vault = &m_vault, itemId = item.id, field, value = toSecretBytes(newValue), expiry] {
        vault->rotate(itemId, field, value);
        vault->setExpiry(itemId, expiry);
    });
}

void ItemActions::markRotated(const SecretItem& item)
{
    const std::optional<Timestamp> expiry = m_expiryPolicy().expiryDate(item.kind, m_vault.now());
    run([vault = &m_vault, itemId = item.id, expiry] { vault->setExpiry(itemId, expiry); });
}

// Favourite, trash, deletion ------------------------------------------------

void ItemActions::toggleFavorite(const SecretItem& item)
{
    try {
        // This writes on the main thread, not on the worker. It flips the favourite state the
        // caller's copy of the item holds.
        m_items.setFavorite(!item.favorite, item.id);
    } catch (const std::exception&) {
        // The star simply stays as it was.
    }
}

void ItemActions::trash(const SecretItem& item)
{
    // The item is deselected before its move to the trash has even started on the worker.
    m_navigation.deselectItem(QString::fromStdString(item.id));
    run([vault = &m_vault, itemId = item.id] { vault->moveToTrash(itemId); });
}

void ItemActions::restore(const SecretItem& item)
{
    run([vault = &m_vault, itemId = item.id] { vault->restore(itemId); });
}

void ItemActions::trashOrPurgeSelection()
{
    if (m_navigation.sidebarSelection().isTrash()) {
        purgeSelection();
        return;
    }
    const QSet<QString> selected = m_navigation.selectedItemIds();
    // Each selected id is fetched and trashed on its own, and ids that no longer resolve are
    // skipped.
    for (const QString& id : selected) {
        if (const std::optional<SecretItem> item = fetch(id.toStdString())) {
            trash(*item);
        }
    }
}

void ItemActions::requestPurge(const SecretItem& item)
{
    requestPurge(std::vector<SecretItem>{item});
}

void ItemActions::requestPurge(const std::vector<SecretItem>& items)
{
    // An empty list leaves any pending request in place rather than clearing it.
    if (items.empty()) {
        return;
    }
    assignIfChanged(m_pendingPurge, items, this, &ItemActions::pendingPurgeChanged);
}

void ItemActions::purgeSelection()
{
    std::vector<SecretItem> items;
    for (const QString& id : m_navigation.selectedItemIds()) {
        if (std::optional<SecretItem> item = fetch(id.toStdString())) {
            items.push_back(std::move(*item));
        }
    }
    // The selection is a set: list them in a stable order.
    std::sort(items.begin(), items.end(), [](const SecretItem& a, const SecretItem& b) {
        // Equal titles fall back to the id, so the dialog lists items in the same order every
        // time.
        return std::tie(a.title, a.id) < std::tie(b.title, b.id);
    });
    requestPurge(items);
}

void ItemActions::confirmPendingPurge()
{
    // The pending list is emptied before any purge is queued, so a second confirm finds nothing to
    // do.
    const std::vector<SecretItem> items = std::exchange(m_pendingPurge, {});
    for (const SecretItem& item : items) {
        run([vault = &m_vault, itemId = item.id] { vault->purge(itemId); });
        m_navigation.deselectItem(QString::fromStdString(item.id));
    }
    // The change is signalled only when there was something pending.
    if (!items.empty()) {
        emit pendingPurgeChanged();
    }
}

void ItemActions::cancelPendingPurge()
{
    assignIfChanged(m_pendingPurge, std::vector<SecretItem>{}, this, &ItemActions::pendingPurgeChanged);
}

// Exports -----------------------------------------------------------------

void ItemActions::exportEnvFile(const SecretItem& item)
{
    const std::optional<QString> path =
        m_dialogs.chooseSaveLocationShowingHidden(QStringLiteral(".env"), tr("All files (*)"));
    if (!path) {
        return;
    }
    // Everything in this lambda, each reveal included, runs on the worker.
    run([vault = &m_vault, items = m_items, itemId = item.id, path = *path] {
        std::vector<DotEnvFile::Entry> entries;
        // By field key: the file lists the variables sorted by name.
        for (const SecretBlob& row : items.blobs(itemId)) {
            // Only slot-0 rows whose field carries the env prefix become entries, named without
            // that prefix, so "env.PORT" becomes "PORT".
            if (row.slot == 0 && row.field.starts_with(SecretItem::envFieldPrefix)) {
                entries.push_back({row.field.substr(SecretItem::envFieldPrefix.size()),
                                   vault->reveal(itemId, row.field, 0)});
            }
        }
        const SecretBytes text = DotEnvFile::serialize(entries);
        writeOwnerOnlyFile(path, text.view());
    });
}

void ItemActions::exportRecoveryCodes(const SecretItem& item)
{
    QString proposedName = QString::fromStdString(item.title) + QStringLiteral(".txt");
    // A slash in the title would read as a folder, so "Work/GitHub" is proposed as
    // "Work-GitHub.txt".
    proposedName.replace(QLatin1Char('/'), QLatin1Char('-'));
    const std::optional<QString> path = m_dialogs.chooseSaveLocation(proposedName, tr("Text files (*.txt)"));
    if (!path) {
        return;
    }
    run([vault = &m_vault, items = m_items, item, path = *path] {
        const std::vector<SecretBytes> lines = storedCodeLines(vault->reveal(item.id, "codes", 0));
        // The marks as stored now; the item as passed in if it is gone.
        const std::optional<SecretItem> stored = items.fetch(item.id);
        const std::map<std::int64_t, Timestamp> used = (stored ? *stored : item).usedRecoveryCodes();
        const SecretBytes text = RecoveryCodes::serialize(markedCodes(lines, used));
        // The serialized text is copied into wiping storage so a final newline can be added before
        // writing.
        WipingBytes file(text.view().begin(), text.view().end());
        file.push_back('\n');
        writeOwnerOnlyFile(path, file);
    });
}

} // namespace quillvane
