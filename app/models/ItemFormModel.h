#pragma once

#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "domain/ExpiryPolicy.h"
#include "domain/RecoveryCodes.h"
#include "domain/SecretVault.h"
#include "models/DeploymentEnvironment.h"
#include "models/Project.h"
#include "models/SecretBytes.h"
#include "models/SecretDetector.h"
#include "models/SecretItem.h"
#include "models/Timestamp.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillvane {

class BackgroundTasks;

// Everything the item form edits, and how a save turns it into vault calls:
// which secret values are sealed, replaced or deleted, how the expiry date
// is derived, how tags and a new project are resolved, and how the used
// marks of recovery codes survive an edit.
//
// One instance backs one open form, creating a new item or editing one; it
// is never reused. Loading the current values for editing and saving run on
// the worker (they may wait on the presence prompt); the form stays
// responsive meanwhile.
//
// If loading the current values fails part-way (a dismissed or refused
// prompt, a value that cannot be opened), the form refuses to save
// anything, metadata included: storing it would delete or overwrite values
// the user never saw. saveError says so; the form must be reopened.
//
// Secret text (secret fields, the .env text, the code list) lives in
// QStrings only while the form does: replaced texts are overwritten, and so
// is everything left when the form goes; what goes to the vault is
// converted to SecretBytes.
//
// Setters have no side effects beyond their own property; signals fire only
// on a real change. Main thread only.
class ItemFormModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(bool isEditing READ isEditing CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString envText READ envText WRITE setEnvText NOTIFY envTextChanged)
    Q_PROPERTY(QString tagsText READ tagsText WRITE setTagsText NOTIFY tagsTextChanged)
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY projectIdChanged)
    Q_PROPERTY(QString newProjectName READ newProjectName WRITE setNewProjectName NOTIFY newProjectNameChanged)
    Q_PROPERTY(ExpiryPreset expiryPreset READ expiryPreset WRITE setExpiryPreset NOTIFY expiryPresetChanged)
    Q_PROPERTY(bool favorite READ favorite WRITE setFavorite NOTIFY favoriteChanged)
    Q_PROPERTY(bool replacingCodes READ replacingCodes WRITE setReplacingCodes NOTIFY replacingCodesChanged)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(bool valuesUnavailable READ valuesUnavailable NOTIFY valuesUnavailableChanged)

public:
    enum class ExpiryPreset { none, days30, days90, days180, days365, custom };
    Q_ENUM(ExpiryPreset)
    // 30, 90, 180, 365 for the day presets; none for `none` and `custom`.
    static std::optional<int> days(ExpiryPreset preset);

    // What a form works with; the item actions hand it to every form.
    struct Services
    {
        SecretVault& vault;
        ItemRepository items;
        ProjectRepository projects;
        BackgroundTasks& tasks;
    };

    // A form creating an item, of the given kind or of one still to be
    // chosen. `expiryPolicy` is the preference at the form's opening.
    ItemFormModel(std::optional<SecretKind> kind, Services services, ExpiryPolicy expiryPolicy,
                  QObject* parent = nullptr);
    // A form editing `item`: its metadata and tags are filled in at once,
    // its secret values only by loadForEditing().
    ItemFormModel(const SecretItem& item, Services services, ExpiryPolicy expiryPolicy, QObject* parent = nullptr);
    ~ItemFormModel() override;

    QUuid id() const { return m_id; }
    bool isEditing() const { return m_editedItem.has_value(); }
    // The item being edited, as it was when the form opened.
    const std::optional<SecretItem>& editedItem() const { return m_editedItem; }

    const std::optional<SecretKind>& kind() const { return m_kind; }
    void setKind(std::optional<SecretKind> kind);
    const QString& title() const { return m_title; }
    void setTitle(const QString& title);

    // The text of every template field, secret or not, by field key;
    // absent and empty read the same.
    const QMap<QString, QString>& values() const { return m_values; }
    QString value(const QString& key) const { return m_values.value(key); }
    void setValue(const QString& key, const QString& text);

    // The variables of an environment set as .env text.
    const QString& envText() const { return m_envText; }
    void setEnvText(const QString& text);
    // Tag names separated by commas.
    const QString& tagsText() const { return m_tagsText; }
    void setTagsText(const QString& text);
    // The chosen existing project; empty for none.
    const QString& projectId() const { return m_projectId; }
    void setProjectId(const QString& projectId);
    // A project to create or reuse by name; wins over projectId when not blank.
    const QString& newProjectName() const { return m_newProjectName; }
    void setNewProjectName(const QString& name);
    const std::optional<DeploymentEnvironment>& environment() const { return m_environment; }
    void setEnvironment(std::optional<DeploymentEnvironment> environment);
    ExpiryPreset expiryPreset() const { return m_expiryPreset; }
    void setExpiryPreset(ExpiryPreset preset);
    // The date the `custom` preset stores.
    Timestamp customExpiry() const { return m_customExpiry; }
    void setCustomExpiry(Timestamp date);
    bool favorite() const { return m_favorite; }
    void setFavorite(bool favorite);
    // The code list is being replaced whole, not edited.
    bool replacingCodes() const { return m_replacingCodes; }
    void setReplacingCodes(bool replacing);

    // The first problem found by the last save; empty when none.
    const QString& validationMessage() const { return m_validationMessage; }
    // Current values are being revealed for editing.
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    // Why the last load or save failed; empty when nothing failed.
    const QString& saveError() const { return m_saveError; }
    // Loading the current values failed: this form saves nothing.
    bool valuesUnavailable() const { return m_valuesUnavailable; }

    // The codes of the code editor's text, with their used marks.
    std::vector<RecoveryCodes::Code> parsedCodes() const;
    // Every project, in the sidebar's order; empty when they cannot be read.
    std::vector<Project> availableProjects() const;

    // The expiry preset matching the policy's time-to-live for `kind`.
    void applyDefaultExpiry(SecretKind kind);
    // Fills a create form from pasted text and what the detector saw in it.
    void prefill(const QString& text, const SecretDetector::Detection& detection);
    // Puts a recovery-code list into the editor; an e-mail address in it
    // fills an empty user name.
    void loadCodes(const QString& text);
    // Reveals, on the worker, what an edit form shows in full: the variables
    // of an environment set, the codes of a code list (unless they are being
    // replaced). Other kinds, and create forms, load nothing: an empty secret
    // field in edit mode keeps its stored value. Call once, right after
    // opening.
    void loadForEditing();

    // The first problem, in the user's language; empty when none.
    QString validate() const;
    // Validates, then stores everything on the worker. saveFinished() tells
    // the outcome (and saved() a success); on failure validationMessage or
    // saveError says why. Steps already done stay done (an edit's metadata
    // may be stored when a later value failed). Ignored while a save runs.
    void save();

    // Tag names from the tags text: split at commas, empty pieces dropped,
    // each trimmed of spaces and tabs (a piece of only spaces stays, empty;
    // the repository drops it).
    static std::vector<std::string> splitTags(const QString& tagsText);

signals:
    void kindChanged();
    void titleChanged();
    void valuesChanged();
    void envTextChanged();
    void tagsTextChanged();
    void projectIdChanged();
    void newProjectNameChanged();
    void environmentChanged();
    void expiryPresetChanged();
    void customExpiryChanged();
    void favoriteChanged();
    void replacingCodesChanged();
    void validationMessageChanged();
    void isLoadingChanged();
    void isSavingChanged();
    void saveErrorChanged();
    void valuesUnavailableChanged();
    void saveFinished(bool saved);
    void saved();

private:
    struct SavePlan;
    struct LoadedEnv;
    struct LoadedCodes;

    ItemFormModel(Services services, ExpiryPolicy expiryPolicy, QObject* parent);

    void loadEnvironment(const SecretItem& item);
    void loadStoredCodes(const SecretItem& item);
    void failLoading(const std::exception_ptr& error);
    void setLoading(bool loading);
    void setSaving(bool saving);
    void setSaveError(const QString& message);
    void setValidationMessage(const QString& message);

    SavePlan planSave(Timestamp now) const;
    void applyMetadata(SecretItem& item, Timestamp now) const;
    std::map<std::int64_t, Timestamp> usedCodes(const std::vector<RecoveryCodes::Code>& codes,
                                                const std::map<std::int64_t, Timestamp>& previouslyUsed,
                                                Timestamp now) const;
    SecretBytes codesBlob() const;
    SecretFields secretsForCreate() const;
    void addSecretEdits(SavePlan& plan) const;

    Services m_services;
    ExpiryPolicy m_expiryPolicy;
    QUuid m_id;
    std::optional<SecretItem> m_editedItem;

    std::optional<SecretKind> m_kind;
    QString m_title;
    QMap<QString, QString> m_values;
    QString m_envText;
    QString m_tagsText;
    QString m_projectId;
    QString m_newProjectName;
    std::optional<DeploymentEnvironment> m_environment;
    ExpiryPreset m_expiryPreset = ExpiryPreset::none;
    Timestamp m_customExpiry{};
    bool m_favorite = false;
    bool m_replacingCodes = false;
    QString m_validationMessage;
    bool m_isLoading = false;
    bool m_isSaving = false;
    QString m_saveError;
    bool m_valuesUnavailable = false;
    bool m_loadStarted = false;

    // The variables and code lines as loaded for editing.
    std::map<std::string, SecretBytes> m_originalEnv;
    std::vector<SecretBytes> m_originalCodes;
};

} // namespace quillvane
