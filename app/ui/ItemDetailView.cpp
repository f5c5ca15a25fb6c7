/*
 * Shows the selected item in a stacked pane: page 0 is a placeholder, and page 1 is a scroll area
 * holding content built from the model's item. The content is never patched. Model signals, a
 * language, palette or style change and setInTrash all schedule one queued rebuild, which throws
 * the old widget tree away and builds a new one from the header, plain fields, recovery codes,
 * secrets, history and dates. Buttons forward to ItemActions with a copy of the item taken at
 * build time. Focus, scroll position and open history sections survive a rebuild of the same item,
 * while switching items resets them and closes any open prompts.
 */
#include "ui/ItemDetailView.h"

#include "models/DateTimeText.h"
#include "models/FieldLabels.h"
#include "models/ItemActions.h"
#include "models/ItemDetailModel.h"
#include "models/KindTemplate.h"
#include "models/RelativeTimeText.h"
#include "ui/Alerts.h"
#include "ui/DetailHeader.h"
#include "ui/EmptyStateView.h"
#include "ui/ExpiryLabel.h"
#include "ui/FlowLayout.h"
#include "ui/RecoveryCodesSection.h"
#include "ui/Retranslation.h"
#include "ui/RotateDialog.h"
#include "ui/SecretFieldRow.h"
#include "ui/SecretTextView.h"
#include "ui/SectionCard.h"
#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace quillvane {

namespace {

// Upper bound for a label column that alignLabels has widened.
constexpr int maxLabelWidth = 220;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Where a plain template field's value lives: the item's own columns for
// service, URL and user name, its metadata for the rest.
QString plainValue(const SecretItem& item, std::string_view key)
{
    // For example, key "url" reads item.url, and an unset url gives an empty string. Any other
    // key, say "region", reads metadata["region"] and is empty when that entry is absent. Empty
    // values are skipped later, so such a field shows no row.
    const std::optional<std::string>* column = key == "service" ? &item.service
                                              : key == "url"    ? &item.url
                                              : key == "username" ? &item.username
                                                                  : nullptr;
    if (column) {
        return fromUtf8(column->value_or(std::string()));
    }
    const auto it = item.metadata.find(std::string(key));
    return it == item.metadata.end() ? QString() : fromUtf8(it->second);
}

// The address a URL field links to: as typed when it starts with "http",
// else with "https://" in front; none when that is no valid address.
std::optional<QUrl> linkOf(const QString& value)
{
    const QUrl url(value.startsWith(QLatin1String("http")) ? value : QStringLiteral("https://") + value,
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || value.contains(QLatin1Char('\n'))) {
        return std::nullopt;
    }
    return url;
}

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextTone(label, NamedColor::secondary);
    return label;
}

// Selectable plain text.
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// One label column for a section's rows: wide enough for the longest
// label (a long variable name), within reason.
void alignLabels(const std::vector<SecretFieldRow*>& rows)
{
    // Starts from the card's default label width, grows to the widest hint and is then capped, so
    // hints of 90 and 260 give 220. Every row then gets that same width.
    int width = SectionCard::labelWidth;
    for (const SecretFieldRow* row : rows) {
        width = std::max(width, row->labelWidthHint());
    }
    width = std::min(width, maxLabelWidth);
    for (SecretFieldRow* row : rows) {
        row->setLabelWidth(width);
    }
}

QPushButton* commandButton(Symbol symbol, const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(symbolIcon(symbol), text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

ItemDetailView::ItemDetailView(ItemDetailModel& model, ItemActions& actions,
                               std::function<ExpiryPolicy()> expiryPolicy, Clock clock, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_actions(actions)
    , m_expiryPolicy(std::move(expiryPolicy))
    , m_clock(std::move(clock))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    auto* placeholder = new EmptyStateView(m_pages);
    placeholder->setObjectName(QStringLiteral("placeholder"));
    m_pages->addWidget(placeholder);

    m_scroll = new QScrollArea(m_pages);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pages->addWidget(m_scroll);

    // Tags, secret fields and history counts change separately from the item itself, and each
    // change needs the pane rebuilt.
    for (auto signal : {&ItemDetailModel::itemChanged, &ItemDetailModel::tagsChanged,
                        &ItemDetailModel::secretFieldsChanged, &ItemDetailModel::historyCountsChanged}) {
        connect(&m_model, signal, this, &ItemDetailView::scheduleRebuild);
    }
    connect(&m_model, &ItemDetailModel::revealFailed, this, &ItemDetailView::errorOccurred);
    // The rotate sheet follows ItemActions' rotation state rather than the button: it opens and
    // closes when rotatingChanged fires.
    connect(&m_actions, &ItemActions::rotatingChanged, this, &ItemDetailView::showRotateSheet);
    // Every text of the pane is built with it: a new language builds anew.
    retranslate(this, [this, placeholder] {
        placeholder->setContent(Symbol::key, tr("No Item Selected"));
        scheduleRebuild();
    });
    // The first build runs synchronously, so the pane shows the model's current state before any
    // event is processed.
    rebuild();
}

ItemDetailView::~ItemDetailView() = default;

void ItemDetailView::setInTrash(bool inTrash)
{
    // Trash mode decides which buttons are built, so an actual change rebuilds the pane; setting
    // the same value does nothing.
    if (m_inTrash != inTrash) {
        m_inTrash = inTrash;
        scheduleRebuild();
    }
}

void ItemDetailView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The pane's pictures and tones are drawn for one palette: a new theme
    // builds anew.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        scheduleRebuild();
    }
}

void ItemDetailView::scheduleRebuild()
{
    // The model tells item, tags and fields one after the other: build once.
    if (!m_rebuildPending) {
        m_rebuildPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // rebuild() clears the flag, so if rebuild() runs directly before this queued
                // call, the queued call does nothing.
                if (m_rebuildPending) {
                    rebuild();
                }
            },
            Qt::QueuedConnection);
    }
}

void ItemDetailView::rebuild()
{
    m_rebuildPending = false;
    const std::optional<SecretItem>& item = m_model.item();
    if (!item) {
        // With nothing selected, the placeholder page shows and the old content is discarded.
        // Because the shown id is cleared, the next item counts as a new one.
        m_shownItemId.clear();
        m_pages->setCurrentIndex(0);
        if (QWidget* old = m_scroll->takeWidget()) {
            old->deleteLater();
        }
        return;
    }
    const bool sameItem = item->id == m_shownItemId;
    // A different item starts with every history section closed, and any export or rotate prompt
    // left from the previous item is closed.
    if (!sameItem) {
        m_shownItemId = item->id;
        m_openHistory.clear();
        dismissPrompts();
    }
    // What had focus and how far the pane was scrolled, to find them again.
    QString focusName;
    // Only focus inside the pane's content is remembered, and only by object name. Named widgets
    // such as a copy button or a history toggle can be found again in the new tree; unnamed ones
    // cannot.
    if (QWidget* focused = focusWidget(); focused && m_scroll->widget() && m_scroll->widget()->isAncestorOf(focused)) {
        focusName = focused->objectName();
    }
    // A different item starts at the top of the pane.
    const int scrolled = sameItem ? m_scroll->verticalScrollBar()->value() : 0;

    // Updates stay off while the old content is swapped for the new, so no half-built frame is
    // painted.
    setUpdatesEnabled(false);
    QWidget* content = buildContent(*item);
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    // A selection copied out of a revealed value is a secret too: it goes
    // through the clipboard service, marked and cleared like any copy.
    for (auto* text : content->findChildren<SecretTextView*>()) {
        text->setCopyHandler([this](SecretBytes value) { m_actions.copyText(std::move(value)); });
    }
    m_pages->setCurrentIndex(1);
    setUpdatesEnabled(true);

    if (!focusName.isEmpty()) {
        if (auto* again = content->findChild<QWidget*>(focusName)) {
            again->setFocus(Qt::OtherFocusReason);
        }
    }
    if (scrolled > 0) {
        // The scroll position is set on the next event-loop pass, after the new content has been
        // laid out.
        QTimer::singleShot(0, m_scroll,
                           [scroll = m_scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
    }
}

QWidget* ItemDetailView::buildContent(const SecretItem& item)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(18);

    auto* header = new DetailHeader(content);
    header->setItem(item, m_inTrash);
    layout->addWidget(header);
    // Each lambda captures the item by value, so a click acts on the item as it was when the pane
    // was built.
    connect(header, &DetailHeader::favoriteClicked, this, [this, item] { m_actions.toggleFavorite(item); });
    connect(header, &DetailHeader::editClicked, this, [this, item] { m_actions.edit(item); });
    connect(header, &DetailHeader::trashClicked, this, [this, item] { m_actions.trash(item); });
    connect(header, &DetailHeader::restoreClicked, this, [this, item] { m_actions.restore(item); });
    connect(header, &DetailHeader::deleteClicked, this, [this, item] { m_actions.requestPurge(item); });

    addPlainFields(layout, item);
    // Recovery codes get their own section right after the plain fields. Exporting them asks
    // first, because the file holds every code in plain text.
    if (item.kind == SecretKind::recoveryCodes) {
        auto* codes = new RecoveryCodesSection(item, m_model, m_actions, m_inTrash, content);
        layout->addWidget(codes);
        connect(codes, &RecoveryCodesSection::exportRequested, this, [this, item] {
            confirmExport(tr("Export as a plain .txt file?"),
                          tr("The file will contain every code in plain text. Print it or move it somewhere safe, "
                             "then delete it."),
                          [this, item] { m_actions.exportRecoveryCodes(item); });
        });
    }
    addSecrets(layout, item);
    addHistory(layout, item);
    addDates(layout, item);
    layout->addStretch(1);
    return content;
}

void ItemDetailView::addPlainFields(QVBoxLayout* layout, const SecretItem& item)
{
    auto* card = new SectionCard(QString(), layout->parentWidget());
    for (const FieldSpec& field : KindTemplate::of(item.kind).fields) {
        // Secret fields belong to the Secrets card, and the environment field is not shown here.
        // Empty values get no row.
        if (field.isSecret || field.key == "environment") {
            continue;
        }
        const QString value = plainValue(item, field.key);
        if (value.isEmpty()) {
            continue;
        }
        const QString label = fieldLabel(field);
        auto* copy = iconButton(Symbol::docOnDoc, tr("Copy"), tr("Copy %1").arg(label), card);
        copy->setObjectName(QStringLiteral("copyField:") + fromUtf8(field.key));
        connect(copy, &QToolButton::clicked, this, [this, value] { m_actions.copyMetadata(value); });
        QWidget* shown = nullptr;
        // A URL that linkOf rejects falls through to plain, selectable text.
        if (field.key == "url") {
            if (const std::optional<QUrl> link = linkOf(value)) {
                // Both the link target and the shown text are HTML-escaped, because the label
                // renders rich text and the value comes from the item.
                auto* anchor = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                              .arg(link->toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                                   value.toHtmlEscaped()),
                                          card);
                anchor->setTextFormat(Qt::RichText);
                anchor->setOpenExternalLinks(true);
                anchor->setTextInteractionFlags(Qt::TextBrowserInteraction);
                anchor->setToolTip(link->toString());
                shown = anchor;
            }
        }
        if (!shown && field.isMultiline) {
            // A public key: monospaced, wrapped anywhere (it has no spaces).
            auto* text = new SecretTextView(card);
            text->setFramed(false);
            text->setText(value);
            shown = text;
        }
        if (!shown) {
            shown = valueLabel(value, card);
        }
        QLabel* name = rowLabel(label, card);
        if (field.isMultiline) {
            name->setAlignment(Qt::AlignLeft | Qt::AlignTop); // level with the first line
        } else {
            // As tall as the copy button, so label, value and button sit level.
            shown->setMinimumHeight(copy->sizeHint().height());
        }
        QHBoxLayout* row = card->addRow(name, shown);
        if (field.isMultiline) {
            name->setMinimumHeight(0);
        }
        row->addWidget(copy, 0, Qt::AlignTop);
    }

    // Tags come from the model, not from the item. Each is shown as #name, two spaces apart, as in
    // "#work  #aws".
    if (!m_model.tags().empty()) {
        QStringList names;
        for (const Tag& tag : m_model.tags()) {
            names << u'#' + fromUtf8(tag.name);
        }
        card->addRow(rowLabel(tr("Tags"), card), valueLabel(names.join(QStringLiteral("  ")), card));
    }

    if (item.expiresAt) {
        auto* expiry = new QWidget(card);
        auto* expiryRow = new QHBoxLayout(expiry);
        expiryRow->setContentsMargins(0, 0, 0, 0);
        expiryRow->setSpacing(8);
        expiryRow->addWidget(new QLabel(abbreviatedDateText(localDateTime(*item.expiresAt).date()), expiry));
        auto* badge = new ExpiryLabel(expiry);
        // The badge is worked out against the clock's time when the pane is built, and it changes
        // only with the next rebuild.
        badge->setDate(*item.expiresAt, m_clock());
        expiryRow->addWidget(badge);
        expiryRow->addStretch(1);
        // Marking the item as rotated resets its expiry, and the button is offered only outside
        // the Trash.
        if (!m_inTrash) {
            auto* rotated = new QPushButton(tr("Mark as Rotated"), expiry);
            rotated->setObjectName(QStringLiteral("markRotated"));
            rotated->setToolTip(
                tr("The key was rotated elsewhere: reset the expiry without changing the stored value"));
            rotated->setFont(scaledFont(font(), 0.9));
            expiryRow->addWidget(rotated);
            connect(rotated, &QPushButton::clicked, this, [this, item] { m_actions.markRotated(item); });
        }
        card->addRow(rowLabel(tr("Expires"), card), expiry);
    }

    // A card that got no rows is deleted instead of shown, so an item with no plain fields, tags
    // or expiry shows no empty card.
    if (card->body()->count() == 0) {
        delete card;
        return;
    }
    layout->addWidget(card);
}

void ItemDetailView::addSecrets(QVBoxLayout* layout, const SecretItem& item)
{
    // These are the keys of the item's secret fields as the model lists them. Their order sets the
    // order of the rows both here and in History.
    const std::vector<std::string>& fields = m_model.secretFields();
    const auto has = [&fields](std::string_view key) { return std::ranges::find(fields, key) != fields.end(); };
    // A recovery-codes item keeps only its notes here. Without a notes field, no Secrets card is
    // built at all.
    if (item.kind == SecretKind::recoveryCodes && !has("notes")) {
        return; // its codes have their own section
    }
    auto* card = new SectionCard(item.kind == SecretKind::envSet ? tr("Variables") : tr("Secrets"),
                                 layout->parentWidget());
    std::vector<SecretFieldRow*> rows;
    for (const std::string& field : fields) {
        if (field == "codes") {
            continue;
        }
        // Slot 0 is the current value; history rows use slots 1 and up.
        auto* row = new SecretFieldRow(m_model, secretFieldLabel(item.kind, field), field, 0, card);
        row->onCopy = [this, item, field] { m_actions.copy(item, field, 0); };
        card->body()->addWidget(row);
        rows.push_back(row);
    }
    alignLabels(rows);
    // An item with no secret fields still gets the card, with a line saying it has none.
    if (fields.empty()) {
        auto* none = new QLabel(tr("No secret values."), card);
        setTextTone(none, NamedColor::secondary);
        card->body()->addWidget(none);
    }

    auto* buttons = new FlowLayout;
    // Export needs an env set with at least one value, outside the Trash.
    if (item.kind == SecretKind::envSet && !fields.empty() && !m_inTrash) {
        auto* exportEnv = commandButton(Symbol::squareAndArrowUp, tr("Export as .env…"), QStringLiteral("exportEnv"),
                                        card);
        buttons->addWidget(exportEnv);
        connect(exportEnv, &QPushButton::clicked, this, [this, item] {
            confirmExport(tr("Export as a plain .env file?"),
                          tr("The file will contain every value in plain text. Keep it out of version control and "
                             "delete it when you're done."),
                          [this, item] { m_actions.exportEnvFile(item); });
        });
    }
    const FieldSpec* primary = KindTemplate::of(item.kind).primaryField();
    // Rotate is offered only when the kind's primary field is among the item's secret fields,
    // never for recovery codes and never in the Trash. The lambda keeps its own std::string copy
    // of the key.
    if (primary && has(primary->key) && item.kind != SecretKind::recoveryCodes && !m_inTrash) {
        auto* rotate = commandButton(Symbol::arrowTriangle2Circlepath, tr("Rotate %1…").arg(fieldLabelInSentence(*primary)),
                                     QStringLiteral("rotate"), card);
        buttons->addWidget(rotate);
        connect(rotate, &QPushButton::clicked, this,
                [this, item, key = std::string(primary->key)] { m_actions.beginRotate(item, key); });
    }
    // The FlowLayout has no parent until it is added, so an empty one is deleted here.
    if (buttons->count() > 0) {
        card->body()->addLayout(buttons);
    } else {
        delete buttons;
    }
    layout->addWidget(card);
}

void ItemDetailView::addHistory(QVBoxLayout* layout, const SecretItem& item)
{
    const std::map<std::string, int>& counts = m_model.historyCounts();
    // If no field has an earlier version, no History card is built.
    if (std::ranges::none_of(counts, [](const auto& entry) { return entry.second > 0; })) {
        return;
    }
    auto* card = new SectionCard(tr("History"), layout->parentWidget());
    // Walks secretFields rather than the counts map, so the sections follow the Secrets card's
    // order. Fields with no count or a count of 0 are skipped.
    for (const std::string& field : m_model.secretFields()) {
        const auto count = counts.find(field);
        if (count == counts.end() || count->second <= 0) {
            continue;
        }
        const QString label = secretFieldLabel(item.kind, field);
        const bool open = m_openHistory.contains(field);
        auto* toggle = new QToolButton(card);
        toggle->setObjectName(QStringLiteral("history:") + fromUtf8(field));
        toggle->setAutoRaise(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // For a field with 3 earlier versions, the toggle reads "<label> — 3 previous" and the
        // rows are "Version -1" to "Version -3".
        toggle->setText(tr("%1 — %n previous", "", count->second).arg(label));
        toggle->setIcon(symbolIcon(open ? Symbol::chevronDown : Symbol::chevronRight));
        toggle->setFocusPolicy(Qt::StrongFocus);
        card->body()->addWidget(toggle);

        auto* versions = new QWidget(card);
        auto* versionRows = new QVBoxLayout(versions);
        versionRows->setContentsMargins(0, 0, 0, 0);
        versionRows->setSpacing(8);
        std::vector<SecretFieldRow*> rows;
        for (int slot = 1; slot <= count->second; ++slot) {
            auto* row = new SecretFieldRow(m_model, tr("Version -%1").arg(slot), field, slot, versions);
            row->onCopy = [this, item, field, slot] { m_actions.copy(item, field, slot); };
            versionRows->addWidget(row);
            rows.push_back(row);
        }
        alignLabels(rows);
        versions->setVisible(open);
        card->body()->addWidget(versions);
        connect(toggle, &QToolButton::clicked, this, [this, field, toggle, versions] {
            // The open state is read from the versions widget relative to the card, so it is
            // correct even while the pane itself is hidden. m_openHistory carries that state
            // across rebuilds of the same item.
            const bool opened = !versions->isVisibleTo(toggle->parentWidget());
            if (opened) {
                m_openHistory.insert(field);
            } else {
                m_openHistory.erase(field);
            }
            toggle->setIcon(symbolIcon(opened ? Symbol::chevronDown : Symbol::chevronRight));
            versions->setVisible(opened);
        });
    }
    layout->addWidget(card);
}

void ItemDetailView::addDates(QVBoxLayout* layout, const SecretItem& item)
{
    auto* card = new SectionCard(QString(), layout->parentWidget());
    // Created and Updated always get a row. Last Used gets one only when the item has been used,
    // written relative to the clock's current time.
    const auto dateRow = [card](const QString& label, Timestamp time) {
        card->addRow(rowLabel(label, card), valueLabel(abbreviatedDateTimeText(localDateTime(time)), card));
    };
    dateRow(tr("Created"), item.createdAt);
    dateRow(tr("Updated"), item.updatedAt);
    if (item.lastUsedAt) {
        card->addRow(rowLabel(tr("Last Used"), card),
                     valueLabel(relativeTimeText(*item.lastUsedAt, m_clock(), RelativeTimeStyle::named), card));
    }
    layout->addWidget(card);
}

void ItemDetailView::showRotateSheet()
{
    const std::optional<ItemActions::Rotation>& rotation = m_actions.rotating();
    // With no rotation in progress, any open sheet is closed. The pointer is cleared before
    // close(), so any call back into this method during the close finds no open sheet.
    if (!rotation) {
        if (RotateDialog* dialog = m_rotateDialog) {
            m_rotateDialog = nullptr;
            dialog->close();
        }
        return;
    }
    // Only one sheet is open at a time; further rotatingChanged signals while it is open change
    // nothing.
    if (m_rotateDialog) {
        return;
    }
    // The sheet is given the expiry policy's TTL, in days, for the item's kind.
    const std::int64_t ttlDays = m_expiryPolicy().ttl(rotation->item.kind);
    auto* dialog = new RotateDialog(rotation->field, ttlDays, this);
    // Stores the new value first, then clears the rotation state in ItemActions.
    dialog->onRotate = [this, item = rotation->item, key = std::string(rotation->field.key)](const QString& value) {
        m_actions.rotate(item, key, value);
        m_actions.clearRotating();
    };
    dialog->onCancel = [this] { m_actions.clearRotating(); };
    m_rotateDialog = dialog;
    dialog->open();
}

void ItemDetailView::confirmExport(const QString& title, const QString& message, std::function<void()> export_)
{
    // A new export question replaces any question still open, so at most one is shown.
    if (m_exportPrompt) {
        m_exportPrompt->close();
    }
    m_exportPrompt = openExportConfirmation(this, title, message, std::move(export_));
}

void ItemDetailView::dismissPrompts()
{
    // Runs when a different item is shown, so no prompt stays open for an item that is no longer
    // displayed.
    if (m_exportPrompt) {
        m_exportPrompt->close();
    }
    if (m_rotateDialog) {
        m_rotateDialog->close(); // its cancel clears the rotation
    }
}

} // namespace quillvane
