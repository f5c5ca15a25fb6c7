#pragma once

#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "domain/ExpiryPolicy.h"
#include "models/ItemFormModel.h"
#include "models/KindTemplate.h"
#include "models/SecretItem.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillvane {

class AppNavigationState;
class BackgroundTasks;
class ClipboardService;
class FileDialogs;
class SecretVault;

// Every item-level command, whichever control starts it (the detail pane,
// the list's menu and keys, a drop on the window, the menu bar, the rotate
// sheet): opening item forms, copying values, rotating, marking and copying
// recovery codes, the trash and permanent deletion, plain exports. It owns
// the one error text these commands show.
//
// Vault work (reveals that may wait on the presence prompt, sealing) and
// file writes run on the worker; their outcomes come back to the main
// thread. A cancelled prompt is never reported. Plain exports are written
// owner-only and atomically (writeOwnerOnlyFile).
//
// One instance for the application, owned by the composition root. Main
// thread only.
class ItemActions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    // The plain-text side of the clipboard: what the user copied (for a new
    // item from the clipboard), and plain metadata copies (no secret mark,
    // no countdown). The application binds it to QClipboard; tests to
    // their own strings.
    struct PlainClipboard
    {
        std::function<QString()> text;
        std::function<void(const QString&)> setText;
    };

    // The value whose rotate sheet is open.
    struct Rotation
    {
        SecretItem item;
        FieldSpec field;
        bool operator==(const Rotation&) const = default;
    };

    // Dropped files larger than this are not opened.
    static constexpr qint64 maxDroppedFileBytes = 1024 * 1024;

    // `expiryPolicy` gives the current preference, asked anew by each
    // command that needs it.
    ItemActions(SecretVault& vault, ItemRepository items, ProjectRepository projects, ClipboardService& clipboard,
                AppNavigationState& navigation, std::function<ExpiryPolicy()> expiryPolicy, BackgroundTasks& tasks,
                FileDialogs& dialogs, PlainClipboard plainClipboard, QObject* parent = nullptr);
    ~ItemActions() override;

    // The open item form, owned here; null when none. A new form command
    // replaces it (the old one is deleted later, so a screen still holding
    // it during this event is safe).
    ItemFormModel* form() const { return m_form; }
    // The form closed: saved, cancelled, or the vault locked.
    void closeForm();

    // The last failure of a command, for display; empty when none.
    const QString& lastError() const { return m_lastError; }
    // A failure found elsewhere for the same display (a reveal in the
    // detail pane).
    void setLastError(const QString& message);
    void clearLastError() { setLastError({}); }

    // Items waiting for the user to confirm their permanent deletion.
    const std::vector<SecretItem>& pendingPurge() const { return m_pendingPurge; }
    const std::optional<Rotation>& rotating() const { return m_rotating; }
    void clearRotating();

    // Forms.
    void newItem(std::optional<SecretKind> kind = std::nullopt);
    // Pre-filled from the clipboard's text, with the kind recognised in it.
    void newItemFromClipboard();
    // An environment set from a .env file, titled after its folder. A file
    // over 1 MiB or not UTF-8 is refused with lastError; an unreadable one
    // opens nothing.
    void newEnvSet(const QString& path);
    // A code list from a text file, titled after the file; false when the
    // file cannot be read, is refused (as above) or is no code list.
    bool newRecoveryCodes(const QString& path);
    // An edit form, whose current values load at once.
    void edit(const SecretItem& item);
    void editSelection();
    // An edit form replacing the item's code list whole; nothing is loaded.
    void replaceCodes(const SecretItem& item);

    // Copies. Secret values go to the clipboard service (secret mark,
    // cleared after its countdown).
    void copy(const SecretItem& item, const std::string& field, std::int64_t slot);
    // The kind's primary value; for a code list the next unused code.
    void copyPrimary(const SecretItem& item);
    void copyPrimaryOfSelection();
    // Code `index` (from 1), or the first unused one, marked used (a code
    // used before keeps its date). "No unused codes left." when there is none.
    void copyRecoveryCode(const SecretItem& item, std::optional<std::int64_t> index = std::nullopt);
    // Plain text: no secret mark, no countdown. Empty text copies nothing.
    void copyMetadata(const QString& value);
    // Secret text the user already sees (a selection in a revealed value):
    // onto the clipboard marked secret and cleared like any copied value.
    void copyText(SecretBytes value);
    void copyUsernameOfSelection();
    void copyURLOfSelection();
    // Copies whose reveal is still running are dropped when it returns
    // (the vault locked meanwhile).
    void dropCopiesInFlight();

    // Marks or unmarks one code as used; reveals nothing.
    void setRecoveryCode(const SecretItem& item, std::int64_t index, bool used);

    // Rotation: the new expiry is computed from the policy before the vault
    // is called; a failed rotation leaves the expiry alone.
    void beginRotate(const SecretItem& item, const std::string& field);
    void rotate(const SecretItem& item, const std::string& field, const QString& newValue);
    // The value was rotated elsewhere: restarts the expiry only.
    void markRotated(const SecretItem& item);

    void toggleFavorite(const SecretItem& item);
    // Deselects the item at once, then moves it to the trash.
    void trash(const SecretItem& item);
    void restore(const SecretItem& item);
    // The Delete key: in the trash, asks to delete for good; elsewhere trashes.
    void trashOrPurgeSelection();
    void requestPurge(const SecretItem& item);
    void requestPurge(const std::vector<SecretItem>& items);
    void purgeSelection();
    // Deletes every pending item for good (each deselected at once).
    void confirmPendingPurge();
    void cancelPendingPurge();

    // Plain files, after the screen's confirmation: a save chooser, then
    // the values revealed and written owner-only (0600), atomically.
    void exportEnvFile(const SecretItem& item);
    void exportRecoveryCodes(const SecretItem& item);

signals:
    void formChanged();
    void lastErrorChanged();
    void pendingPurgeChanged();
    void rotatingChanged();

private:
    void openForm(ItemFormModel* form);
    std::optional<SecretItem> selectedItem() const;
    std::optional<SecretItem> fetch(const std::string& itemId) const;
    // Reads a dropped file as text; none when it cannot be used (lastError
    // says why when it was refused).
    std::optional<QString> readDroppedText(const QString& path);
    // Runs `work` on the worker; its failure goes to report().
    template <typename Work>
    void run(Work work);
    void report(const std::exception_ptr& error);
    void noUnusedCodes();

    SecretVault& m_vault;
    ItemRepository m_items;
    ProjectRepository m_projects;
    ClipboardService& m_clipboard;
    AppNavigationState& m_navigation;
    std::function<ExpiryPolicy()> m_expiryPolicy;
    BackgroundTasks& m_tasks;
    FileDialogs& m_dialogs;
    PlainClipboard m_plainClipboard;

    QPointer<ItemFormModel> m_form;
    QString m_lastError;
    std::vector<SecretItem> m_pendingPurge;
    std::optional<Rotation> m_rotating;
    std::uint64_t m_copyGeneration = 0;
};

} // namespace quillvane
