/*
 * Builds the item form sheet over an ItemFormModel: a stacked widget shows the kind chooser until
 * the model has a kind, then a form page built once for that kind. The form has a heading, the
 * plain fields, the secret fields and the organising fields, followed by a busy row and a footer.
 * Each control sends user edits to the model through user-only signals such as textEdited or
 * activated. Each control also follows the model's change signals, so the model stays the single
 * source of values. Every way of closing runs through done or modelGone, which empty the secret
 * controls with their signals blocked; m_model turns null as soon as the model is destroyed, and
 * the slots that can still fire check for that.
 */
#include "ui/ItemFormDialog.h"

#include "common/SecretText.h"
#include "models/EnvironmentVocabulary.h"
#include "models/FieldLabels.h"
#include "models/ItemFormModel.h"
#include "models/KindTemplate.h"
#include "models/KindVocabulary.h"
#include "ui/CodeListEditor.h"
#include "ui/KindChooser.h"
#include "ui/SecretLineEdit.h"
#include "ui/SectionCard.h"
#include "ui/TextEditorBinding.h"
#include "ui/WidgetStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillvane {

namespace {

// Height the sheet is resized to once the form replaces the chooser, taller than the class's
// 420-pixel minimum.
constexpr int formHeight = 680;

// Copies with an explicit length, since a string_view need not end in a null character.
QString fromKey(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

QLabel* fieldName(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Captions are drawn at 85% of the label's own font size, in the secondary tone.
    label->setFont(scaledFont(label->font(), 0.85));
    setTextTone(label, NamedColor::secondary);
    return label;
}

// A date chosen in the date picker: the date changes, the time of day
// stays.
Timestamp withDate(Timestamp time, QDate date)
{
    // For example, an expiry at 14:30 local time with a new date picked becomes 14:30 local time
    // on that date; the result is converted back to milliseconds since the epoch.
    QDateTime local = localDateTime(time);
    local.setDate(date);
    return Timestamp(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
}

} // namespace

ItemFormDialog::ItemFormDialog(ItemFormModel& model, FileDialogs& dialogs, std::function<QString()> clipboardText,
                               QWidget* parent)
    : QDialog(parent)
    , m_model(&model)
    , m_dialogs(dialogs)
    , m_clipboardText(std::move(clipboardText))
{
    // Window-modal: it blocks only the window it sits over, not the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(fixedWidth);
    setMinimumHeight(minimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_chooser = new KindChooser(m_pages);
    m_pages->addWidget(m_chooser);
    // The default expiry is applied after the kind is set, because it depends on the chosen kind;
    // the expiry combo follows the model through expiryPresetChanged, so it shows that default.
    connect(m_chooser, &KindChooser::kindChosen, &model, [&model](SecretKind kind) {
        model.setKind(kind);
        model.applyDefaultExpiry(kind);
    });
    connect(m_chooser, &KindChooser::cancelled, this, &QDialog::reject);

    connect(&model, &ItemFormModel::kindChanged, this, &ItemFormDialog::showKind);
    // The sheet closes only when the model reports a successful save; the Save button itself only
    // asks the model to save.
    connect(&model, &ItemFormModel::saved, this, &QDialog::accept);
    // Queued: `destroyed` comes while the model is half gone, and the
    // controls must not write into it any more.
    connect(&model, &QObject::destroyed, this, &ItemFormDialog::modelGone, Qt::QueuedConnection);
    // Direct connection: m_model is cleared during the model's destruction, before the queued
    // modelGone runs. This lets showKind, showFooter and showBusy see the null in between.
    connect(&model, &QObject::destroyed, this, [this] { m_model = nullptr; });
    // The first page depends on the model's state: no kind yet shows the chooser, an existing kind
    // builds the form straight away.
    showKind();
}

ItemFormDialog::~ItemFormDialog()
{
    // Runs before Qt deletes the child widgets, so the pointers in m_secretLines and
    // m_secretEditors still point at live controls.
    clearSecretInputs();
}

void ItemFormDialog::showKind()
{
    // Can be reached after the model has gone, through a late or queued signal.
    if (!m_model) {
        return;
    }
    const std::optional<SecretKind>& kind = m_model->kind();
    if (!kind) {
        setWindowTitle(tr("New Item"));
        m_pages->setCurrentWidget(m_chooser);
        m_chooser->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Later kindChanged signals are ignored once a form exists; the page is never rebuilt.
    if (m_form) {
        return; // the kind of an open form does not change
    }
    setWindowTitle(kindSingularTitle(*kind));
    m_form = buildForm(*kind);
    m_pages->addWidget(m_form);
    m_pages->setCurrentWidget(m_form);
    // The chooser page can be smaller, so the sheet grows to formHeight when the form appears.
    resize(fixedWidth, formHeight);
    if (QWidget* title = fieldEditor(QStringLiteral("title"))) {
        title->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* ItemFormDialog::buildForm(SecretKind kind)
{
    auto* page = new QWidget(m_pages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The section builders read *m_model, so they must run while the model exists; the sections go
    // in a scroll area and the footer stays fixed below it.
    layout->addWidget(buildHeading(kind));

    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* sections = new QWidget(scroll);
    auto* sectionLayout = new QVBoxLayout(sections);
    sectionLayout->setContentsMargins(20, 8, 20, 16);
    sectionLayout->setSpacing(16);
    sectionLayout->addWidget(buildFirstSection(kind));
    sectionLayout->addWidget(buildSecretSection(kind));
    sectionLayout->addWidget(buildOrganizeSection());
    sectionLayout->addStretch(1);
    scroll->setWidget(sections);
    layout->addWidget(scroll, 1);

    // m_busy is created before m_save, so showBusy's check of m_save also guarantees m_busy
    // exists.
    m_busy = new QWidget(page);
    auto* busyRow = new QHBoxLayout(m_busy);
    busyRow->setContentsMargins(20, 6, 20, 6);
    auto* spinner = new QProgressBar(m_busy);
    // A range of 0 to 0 makes QProgressBar show an indeterminate busy indicator instead of a
    // percentage.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(80);
    spinner->setTextVisible(false);
    busyRow->addWidget(spinner);
    busyRow->addWidget(new QLabel(tr("Decrypting current values…"), m_busy));
    busyRow->addStretch(1);
    layout->addWidget(m_busy);

    auto* divider = new QFrame(page);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 16);
    footer->setSpacing(8);
    // m_errorIcon is created before m_error, which showFooter checks as its guard.
    m_errorIcon = new QLabel(page);
    m_errorIcon->setPixmap(symbolIcon(Symbol::exclamationmarkTriangle, color(NamedColor::red))
                               .pixmap(QSize(16, 16), devicePixelRatioF()));
    m_error = new QLabel(page);
    m_error->setObjectName(QStringLiteral("formError"));
    m_error->setWordWrap(true);
    setTextTone(m_error, NamedColor::red);
    auto* cancel = new QPushButton(tr("Cancel"), page);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Without this, Cancel could take Return while it has focus; Return should always reach Save,
    // the default button.
    cancel->setAutoDefault(false);
    m_save = new QPushButton(m_model->isEditing() ? tr("Save") : tr("Add"), page);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setDefault(true);
    footer->addWidget(m_errorIcon, 0, Qt::AlignTop);
    footer->addWidget(m_error, 1);
    footer->addStretch(0);
    footer->addWidget(cancel, 0, Qt::AlignBottom);
    footer->addWidget(m_save, 0, Qt::AlignBottom);
    layout->addLayout(footer);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, m_model, &ItemFormModel::save);
    // Both messages feed the single footer label, and showFooter decides which one shows.
    for (auto signal : {&ItemFormModel::validationMessageChanged, &ItemFormModel::saveErrorChanged}) {
        connect(m_model, signal, this, &ItemFormDialog::showFooter);
    }
    for (auto signal : {&ItemFormModel::isLoadingChanged, &ItemFormModel::isSavingChanged}) {
        connect(m_model, signal, this, &ItemFormDialog::showBusy);
    }
    // Run once by hand, because the connected signals report only later changes.
    showFooter();
    showBusy();
    return page;
}

QWidget* ItemFormDialog::buildHeading(SecretKind kind)
{
    auto* heading = new QWidget(m_pages);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(20, 18, 20, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(heading);
    icon->setPixmap(symbolIcon(kindSymbol(kind)).pixmap(QSize(22, 22), devicePixelRatioF()));
    auto* title = new QLabel(kindSingularTitle(kind), heading);
    title->setFont(scaledFont(font(), 1.2, true));
    auto* state = new QLabel(heading);
    state->setFont(scaledFont(font(), 1.2));
    setTextTone(state, NamedColor::secondary);
    // Replacing codes takes precedence over editing, and editing over new; the label refreshes
    // only on replacingCodesChanged.
    const auto showState = [this, state] {
        state->setText(m_model->replacingCodes() ? tr("Replacing Codes")
                       : m_model->isEditing()    ? tr("Editing")
                                                 : tr("New"));
    };
    showState();
    connect(m_model, &ItemFormModel::replacingCodesChanged, state, showState);
    row->addWidget(icon);
    row->addWidget(title);
    row->addWidget(state);
    row->addStretch(1);
    return heading;
}

QWidget* ItemFormDialog::buildFirstSection(SecretKind kind)
{
    ItemFormModel& model = *m_model;
    auto* card = new SectionCard(QString(), m_pages);

    auto* title = new QLineEdit(card);
    title->setPlaceholderText(tr("e.g. Resend – Nuvaro"));
    title->setText(model.title());
    card->addRow(fieldName(tr("Title"), card), title);
    m_editors.insert(QStringLiteral("title"), title);
    // textEdited fires only for user typing, not for setText, so echoing the model back does not
    // call setTitle again.
    connect(title, &QLineEdit::textEdited, &model, &ItemFormModel::setTitle);
    connect(&model, &ItemFormModel::titleChanged, title, [title, &model] {
        // Comparing first keeps setText, which moves the cursor to the end, from disturbing a
        // title the user is typing.
        if (title->text() != model.title()) {
            title->setText(model.title());
        }
    });

    // Secret fields are skipped here; buildSecretSection adds them.
    for (const FieldSpec& field : KindTemplate::of(kind).fields) {
        if (field.isSecret) {
            continue;
        }
        const QString key = fromKey(field.key);
        if (field.key == "environment") {
            auto* picker = new QComboBox(card);
            picker->addItem(tr("None"));
            for (const DeploymentEnvironment environment : allDeploymentEnvironments) {
                picker->addItem(environmentTitle(environment), int(environment));
            }
            const auto showEnvironment = [picker, &model] {
                const std::optional<DeploymentEnvironment>& environment = model.environment();
                // Index 0 is "None", which has no item data.
                picker->setCurrentIndex(environment ? picker->findData(int(*environment)) : 0);
            };
            showEnvironment();
            card->addRow(fieldName(fieldLabel(field), card), picker);
            connect(&model, &ItemFormModel::environmentChanged, picker, showEnvironment);
            connect(picker, &QComboBox::activated, &model, [picker, &model] {
                const QVariant data = picker->currentData();
                // Example: the "None" entry has no data, so the model gets nullopt; any other
                // entry carries int(environment) and is converted back.
                model.setEnvironment(data.isValid() ? std::optional(DeploymentEnvironment(data.toInt()))
                                                    : std::nullopt);
            });
            m_editors.insert(key, picker);
        } else if (field.isMultiline) {
            // Plain multiline fields never grow: they stay at least 80 pixels high or four lines
            // high, whichever is larger.
            QPlainTextEdit* editor = textEditor(key, 80, false);
            card->addRow(fieldName(fieldLabel(field), card), editor);
        } else {
            auto* edit = new QLineEdit(card);
            edit->setText(model.value(key));
            card->addRow(fieldName(fieldLabel(field), card), edit);
            connect(edit, &QLineEdit::textEdited, &model,
                    [&model, key](const QString& text) { model.setValue(key, text); });
            connect(&model, &ItemFormModel::valuesChanged, edit, [edit, &model, key] {
                if (edit->text() != model.value(key)) {
                    edit->setText(model.value(key));
                }
            });
            m_editors.insert(key, edit);
        }
    }
    return card;
}

QPlainTextEdit* ItemFormDialog::textEditor(const QString& key, int minimumHeight, bool grows)
{
    auto* editor = new QPlainTextEdit;
    editor->setObjectName(key);
    editor->setFont(monospaceFont(font()));
    if (grows) {
        editor->setMinimumHeight(minimumHeight);
    } else {
        // Room for four lines; the rest scrolls.
        editor->setFixedHeight(std::max(minimumHeight, editor->fontMetrics().lineSpacing() * 4 + 12));
    }
    editor->setTabChangesFocus(true);
    ItemFormModel& model = *m_model;
    bindTextEditor(
        editor, model, &ItemFormModel::valuesChanged, [&model, key] { return model.value(key); },
        [&model, key](const QString& text) { model.setValue(key, text); });
    // Registered so that fieldEditor(key) can find it.
    m_editors.insert(key, editor);
    return editor;
}

QWidget* ItemFormDialog::buildSecretSection(SecretKind kind)
{
    ItemFormModel& model = *m_model;
    // An environment set edits all its variables as one text bound to envText, not as separate
    // fields.
    auto* card = new SectionCard(kind == SecretKind::envSet ? tr("Variables") : tr("Secrets"), m_pages);
    if (kind == SecretKind::envSet) {
        m_envEditor = new QPlainTextEdit(card);
        m_envEditor->setObjectName(QStringLiteral("envEditor"));
        m_envEditor->setFont(monospaceFont(font()));
        m_envEditor->setMinimumHeight(160);
        m_envEditor->setTabChangesFocus(true);
        m_envEditor->setAccessibleName(tr("Variables"));
        bindTextEditor(
            m_envEditor, model, &ItemFormModel::envTextChanged, [&model] { return model.envText(); },
            [&model](const QString& text) { model.setEnvText(text); });
        // Listed among the secret editors so it is emptied when the sheet closes.
        m_secretEditors.push_back(m_envEditor);
        card->body()->addWidget(m_envEditor);
        auto* under = new QHBoxLayout;
        QLabel* hint = caption(tr("One KEY=VALUE per line. Comments and `export` are fine."), card);
        hint->setTextFormat(Qt::MarkdownText);
        under->addWidget(hint, 1);
        auto* paste = new QPushButton(tr("Paste File Contents"), card);
        paste->setObjectName(QStringLiteral("pasteEnv"));
        under->addWidget(paste, 0, Qt::AlignTop);
        card->body()->addLayout(under);
        connect(paste, &QPushButton::clicked, &model, [this, &model] {
            // An unset clipboard reader counts as empty; empty text leaves the variables
            // unchanged.
            QString text = m_clipboardText ? m_clipboardText() : QString();
            if (!text.isEmpty()) {
                model.setEnvText(text);
            }
            // The local copy is wiped whether or not it was used.
            wipe(text);
        });
    }

    const FieldSpec* primary = KindTemplate::of(kind).primaryField();
    for (const FieldSpec& field : KindTemplate::of(kind).secretFields()) {
        const QString key = fromKey(field.key);
        // The code list gets the model and the file dialogs directly; only its inner text editor
        // is registered for clearing.
        if (field.key == "codes") {
            auto* codes = new CodeListEditor(model, m_dialogs, m_clipboardText, card);
            card->body()->addWidget(codes);
            m_secretEditors.push_back(codes->editor());
            m_editors.insert(key, codes);
            continue;
        }
        if (field.isMultiline) {
            // Only the kind's primary field grows with the sheet (at least 100 pixels); other
            // secret text fields are fixed at 60 pixels or four lines.
            const bool isPrimary = primary && primary->key == field.key;
            QPlainTextEdit* editor = textEditor(key, isPrimary ? 100 : 60, isPrimary);
            editor->setAccessibleName(fieldLabel(field));
            m_secretEditors.push_back(editor);
            auto* column = new QWidget(card);
            auto* columnLayout = new QVBoxLayout(column);
            columnLayout->setContentsMargins(0, 0, 0, 0);
            columnLayout->setSpacing(4);
            columnLayout->addWidget(editor);
            if (model.isEditing()) {
                columnLayout->addWidget(caption(tr("Leave empty to keep the current value"), column));
            }
            card->addRow(fieldName(fieldLabel(field), card), column);
            continue;
        }
        auto* line = new SecretLineEdit(card);
        line->setObjectName(key);
        line->lineEdit()->setAccessibleName(fieldLabel(field));
        if (model.isEditing()) {
            line->lineEdit()->setPlaceholderText(tr("Leave empty to keep the current value"));
        }
        line->setText(model.value(key));
        card->addRow(fieldName(fieldLabel(field), card), line);
        connect(line, &SecretLineEdit::textEdited, &model,
                [&model, key](const QString& text) { model.setValue(key, text); });
        // Mirrors the model on every valuesChanged, without the comparison the title field makes.
        connect(&model, &ItemFormModel::valuesChanged, line, [line, &model, key] { line->setText(model.value(key)); });
        // Tracked so clearSecretInputs can call clearSecret on it when the sheet closes.
        m_secretLines.push_back(line);
        m_editors.insert(key, line);
    }
    return card;
}

QWidget* ItemFormDialog::buildOrganizeSection()
{
    ItemFormModel& model = *m_model;
    auto* card = new SectionCard(tr("Organize"), m_pages);

    auto* projectRow = new QWidget(card);
    auto* projectLayout = new QHBoxLayout(projectRow);
    projectLayout->setContentsMargins(0, 0, 0, 0);
    auto* project = new QComboBox(projectRow);
    project->setAccessibleName(tr("Project"));
    // "None" carries an empty id, which setProjectId receives when it is chosen.
    project->addItem(tr("None"), QString());
    for (const Project& each : model.availableProjects()) {
        project->addItem(QString::fromStdString(each.name), QString::fromStdString(each.id));
    }
    // findData gives -1 for an id not in the list, and std::max turns that into 0, which selects
    // "None".
    project->setCurrentIndex(std::max(0, project->findData(model.projectId())));
    auto* newProject = new QLineEdit(projectRow);
    newProject->setPlaceholderText(tr("or new project name"));
    newProject->setAccessibleName(tr("New project name"));
    newProject->setText(model.newProjectName());
    projectLayout->addWidget(project, 1);
    projectLayout->addWidget(newProject, 1);
    card->addRow(fieldName(tr("Project"), card), projectRow);
    m_editors.insert(QStringLiteral("project"), project);
    connect(project, &QComboBox::activated, &model,
            [project, &model] { model.setProjectId(project->currentData().toString()); });
    // The new-project name is kept apart from the combo's choice; both are stored in the model.
    connect(newProject, &QLineEdit::textEdited, &model, &ItemFormModel::setNewProjectName);

    auto* tags = new QLineEdit(card);
    tags->setPlaceholderText(tr("comma, separated"));
    tags->setText(model.tagsText());
    card->addRow(fieldName(tr("Tags"), card), tags);
    m_editors.insert(QStringLiteral("tags"), tags);
    connect(tags, &QLineEdit::textEdited, &model, &ItemFormModel::setTagsText);

    auto* favorite = new QCheckBox(card);
    favorite->setAccessibleName(tr("Favorite"));
    favorite->setChecked(model.favorite());
    card->addRow(fieldName(tr("Favorite"), card), favorite);
    connect(favorite, &QCheckBox::toggled, &model, &ItemFormModel::setFavorite);

    m_expiry = new QComboBox(card);
    m_expiry->setAccessibleName(tr("Expires"));
    using Preset = ItemFormModel::ExpiryPreset;
    // Each entry's item data is int(preset), which lets showExpiry map the model's preset back to
    // a row.
    const std::pair<Preset, QString> presets[] = {
        {Preset::none, tr("Never")},         {Preset::days30, tr("In 30 days")}, {Preset::days90, tr("In 90 days")},
        {Preset::days180, tr("In 180 days")}, {Preset::days365, tr("In 1 year")}, {Preset::custom, tr("On a date…")}};
    for (const auto& [preset, text] : presets) {
        m_expiry->addItem(text, int(preset));
    }
    card->addRow(fieldName(tr("Expires"), card), m_expiry);
    m_editors.insert(QStringLiteral("expires"), m_expiry);

    m_date = new QDateEdit(card);
    m_date->setCalendarPopup(true);
    m_date->setAccessibleName(tr("Date"));
    m_date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    auto* dateLabel = fieldName(tr("Date"), card);
    auto* dateRow = card->addRow(dateLabel, m_date);
    Q_UNUSED(dateRow);
    m_editors.insert(QStringLiteral("date"), m_date);

    // Runs for both preset and date changes; the date row is visible only for the custom preset.
    const auto showExpiry = [this, dateLabel, &model] {
        m_expiry->setCurrentIndex(m_expiry->findData(int(model.expiryPreset())));
        const bool custom = model.expiryPreset() == ItemFormModel::ExpiryPreset::custom;
        m_date->setVisible(custom);
        dateLabel->setVisible(custom);
        // Blocked so setting the model's date does not emit dateChanged and write the same value
        // straight back through setCustomExpiry.
        const QSignalBlocker block(m_date);
        m_date->setDate(localDateTime(model.customExpiry()).date());
    };
    showExpiry();
    connect(&model, &ItemFormModel::expiryPresetChanged, this, showExpiry);
    connect(&model, &ItemFormModel::customExpiryChanged, this, showExpiry);
    connect(m_expiry, &QComboBox::activated, &model,
            [this, &model] { model.setExpiryPreset(ItemFormModel::ExpiryPreset(m_expiry->currentData().toInt())); });
    // A picked date replaces only the date part of the current custom expiry; withDate keeps its
    // time of day.
    connect(m_date, &QDateEdit::dateChanged, &model,
            [&model](QDate date) { model.setCustomExpiry(withDate(model.customExpiry(), date)); });
    return card;
}

void ItemFormDialog::showFooter()
{
    // m_error exists only once the form is built, and the model may already be gone.
    if (!m_model || !m_error) {
        return;
    }
    // A validation message takes precedence over a save error; with both empty, the label and icon
    // are hidden.
    const QString message =
        m_model->validationMessage().isEmpty() ? m_model->saveError() : m_model->validationMessage();
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_errorIcon->setVisible(!message.isEmpty());
}

void ItemFormDialog::showBusy()
{
    if (!m_model || !m_save) {
        return;
    }
    m_busy->setVisible(m_model->isLoading());
    // The busy row shows only while loading, but Save is disabled during both loading and saving.
    m_save->setEnabled(!m_model->isLoading() && !m_model->isSaving());
}

void ItemFormDialog::modelGone()
{
    // Set before closing so that any later done() skips clearing and onDone; the base class's done
    // is called directly here.
    m_finished = true; // nothing to tell: whoever dropped the model knows
    clearSecretInputs();
    QDialog::done(QDialog::Rejected);
}

// The first call clears the secret controls, closes the dialog and then calls onDone. Later calls
// only reach QDialog::done, so onDone runs at most once. Example: after a save accepts the sheet,
// a later reject does not call onDone again.
void ItemFormDialog::done(int result)
{
    if (m_finished) {
        QDialog::done(result);
        return;
    }
    m_finished = true;
    clearSecretInputs();
    QDialog::done(result);
    // Called after QDialog::done, so the dialog is already hidden and its result set when onDone
    // runs.
    if (onDone) {
        onDone();
    }
}

// Reached from done, modelGone and the destructor; a second run only empties controls that are
// already empty.
void ItemFormDialog::clearSecretInputs()
{
    // Blocked: the model keeps its values (and may be gone already).
    for (SecretLineEdit* line : m_secretLines) {
        const QSignalBlocker block(line);
        line->clearSecret();
    }
    for (QPlainTextEdit* editor : m_secretEditors) {
        const QSignalBlocker block(editor);
        editor->clear();
    }
}

} // namespace quillvane
