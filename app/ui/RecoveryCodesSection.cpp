/*
 * Builds the detail-pane card for a recovery-code item from its own copy of the item, reading
 * reveal state from ItemDetailModel and passing copy, mark-used and replace requests to
 * ItemActions. The constructor lays out the heading (codes left, countdown, reveal button), the
 * low-codes warning and the action buttons, then connects the model's reveal signals. showCodes
 * rebuilds the rows, one per code, through codeRow, but only when the revealed state flips or no
 * rows exist yet. showState updates just the countdown and the reveal button. All codes sit in the
 * model as one newline-separated value under "codes", slot 0.
 */
#include "ui/RecoveryCodesSection.h"

#include "common/SecretText.h"
#include "models/ItemActions.h"
#include "models/ItemDetailModel.h"
#include "models/DateTimeText.h"
#include "ui/FlowLayout.h"
#include "ui/SecretTextView.h"
#include "ui/WidgetStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillvane {

namespace {

// The model key for the whole code list; every reveal call in this card pairs it with slot 0.
const std::string codesField = "codes";
// Fixed pixel width of the right-aligned position column, so masks and codes start at the same x
// in every row.
constexpr int positionWidth = 24;

} // namespace

RecoveryCodesSection::RecoveryCodesSection(const SecretItem& item, ItemDetailModel& model, ItemActions& actions,
                                           bool inTrash, QWidget* parent)
    : SectionCard(tr("Recovery Codes"), parent)
    , m_item(item)
    , m_model(model)
    , m_actions(actions)
    , m_inTrash(inTrash)
{
    setObjectName(QStringLiteral("codesSection"));
    // Read once: nothing in this card updates the count label, the warning or Copy Next Unused
    // after construction.
    const std::int64_t remaining = m_item.remainingRecoveryCodes();
    // %L formats with the locale's digit grouping, e.g. 3 remaining of 10 gives "3 of 10 left".
    auto* left = new QLabel(tr("%L1 of %L2 left").arg(remaining).arg(m_item.recoveryCodeCount()), this);
    setTextTone(left, NamedColor::secondary);
    m_countdown = new QLabel(this);
    m_countdown->setFont(scaledFont(monospaceFont(font()), 0.85));
    setTextTone(m_countdown, NamedColor::secondary);
    m_reveal = new QPushButton(this);
    m_reveal->setObjectName(QStringLiteral("revealCodes"));
    m_reveal->setFlat(true);
    heading()->addWidget(left);
    heading()->addStretch(1);
    heading()->addWidget(m_countdown);
    heading()->addWidget(m_reveal);

    // The rows get their own layout, added to the body before the warning and buttons, so rows
    // rebuilt later still appear above them.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    body()->addLayout(m_rows);

    // In the Trash the card shows only the count, the reveal button and the rows: no warning, no
    // per-code or bulk actions.
    if (!m_inTrash) {
        // Two or fewer left shows the warning: 0 in red with its own text, 1 or 2 in orange, where
        // %n picks the plural, e.g. "Only 1 code left".
        if (remaining <= 2) {
            auto* warning = new QHBoxLayout;
            warning->setSpacing(6);
            const NamedColor tone = remaining == 0 ? NamedColor::red : NamedColor::orange;
            auto* icon = new QLabel(this);
            // The pixmap is drawn at the widget's device pixel ratio so the 16×16 icon stays sharp
            // on high-density screens.
            icon->setPixmap(symbolIcon(Symbol::exclamationmarkTriangle, color(tone))
                                .pixmap(QSize(16, 16), devicePixelRatioF()));
            auto* text = new QLabel(this);
            text->setText(remaining == 0 ? tr("No unused codes left — generate a new set")
                                         : tr("Only %n codes left — generate a new set", "", int(remaining)));
            text->setObjectName(QStringLiteral("codesWarning"));
            text->setWordWrap(true);
            setTextTone(text, tone);
            warning->addWidget(icon, 0, Qt::AlignTop);
            warning->addWidget(text, 1);
            body()->addLayout(warning);
        }
        auto* buttons = new FlowLayout;
        auto* copyNext = new QPushButton(symbolIcon(Symbol::docOnDoc), tr("Copy Next Unused"), this);
        copyNext->setObjectName(QStringLiteral("copyNextUnused"));
        // With nothing unused there is no code to copy; which code it copies is left to
        // ItemActions, since no position is passed.
        copyNext->setEnabled(remaining > 0);
        auto* replace = new QPushButton(symbolIcon(Symbol::arrowTriangle2Circlepath), tr("Replace Codes…"), this);
        replace->setObjectName(QStringLiteral("replaceCodes"));
        auto* exportCodes = new QPushButton(symbolIcon(Symbol::squareAndArrowUp), tr("Export as .txt…"), this);
        exportCodes->setObjectName(QStringLiteral("exportCodes"));
        buttons->addWidget(copyNext);
        buttons->addWidget(replace);
        buttons->addWidget(exportCodes);
        body()->addLayout(buttons);

        connect(copyNext, &QPushButton::clicked, this, [this] { m_actions.copyRecoveryCode(m_item); });
        connect(replace, &QPushButton::clicked, this, [this] { m_actions.replaceCodes(m_item); });
        // Exporting is not done here: the signal lets the pane confirm first.
        connect(exportCodes, &QPushButton::clicked, this, &RecoveryCodesSection::exportRequested);
    }

    // The button only asks the model; rows change when the model emits revealedChanged.
    connect(m_reveal, &QPushButton::clicked, this, [this] { m_model.toggleReveal(codesField, 0); });
    connect(&m_model, &ItemDetailModel::revealedChanged, this, &RecoveryCodesSection::showCodes);
    // Pending and countdown changes restyle the heading only and never rebuild the rows.
    connect(&m_model, &ItemDetailModel::revealPendingChanged, this, &RecoveryCodesSection::showState);
    connect(&m_model, &ItemDetailModel::revealCountdownChanged, this, &RecoveryCodesSection::showState);
    // Builds the first rows; with m_rowWidgets still empty the early return in showCodes is
    // skipped even though m_showingRevealed starts false.
    showCodes();
}

QStringList RecoveryCodesSection::shownCodes() const
{
    QStringList codes;
    // Reads back from the row widgets: a revealed row holds a SecretTextView, a masked row the
    // label named "mask"; the unnamed position label never matches.
    for (QWidget* row : m_rowWidgets) {
        if (auto* value = row->findChild<SecretTextView*>()) {
            codes << value->text();
        } else if (auto* mask = row->findChild<QLabel*>(QStringLiteral("mask"))) {
            codes << mask->text();
        }
    }
    return codes;
}

void RecoveryCodesSection::showCodes()
{
    const bool revealed = m_model.isRevealed(codesField, 0);
    // The revealed state is unchanged, so the rows stay as they are and the model's value is not
    // fetched again.
    if (revealed == m_showingRevealed && !m_rowWidgets.empty()) {
        showState();
        return;
    }
    m_showingRevealed = revealed;
    for (QWidget* row : m_rowWidgets) {
        delete row; // its code views overwrite their text as they go
    }
    m_rowWidgets.clear();

    QStringList lines;
    if (revealed) {
        // Revealed but no value from the model leaves `lines` empty, so no rows are shown.
        if (std::optional<QString> text = m_model.revealedValue(codesField, 0)) {
            // SkipEmptyParts drops blank lines and a trailing newline: "a\n\nb\n" gives two rows,
            // positions 1 and 2.
            lines = text->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            wipe(*text);
        }
    }
    // Revealed, the row count comes from the decoded lines; masked, from the item's stored count,
    // so the two can differ.
    const std::int64_t count = revealed ? lines.size() : m_item.recoveryCodeCount();
    const std::map<std::int64_t, Timestamp> used = m_item.usedRecoveryCodes();
    for (std::int64_t position = 1; position <= count; ++position) {
        QString code = revealed ? std::move(lines[position - 1]) : QString();
        // Positions start at 1, matching the used-codes map; a position absent from the map is
        // shown unused.
        const auto usedAt = used.find(position);
        QWidget* row = codeRow(position, std::move(code), revealed,
                               usedAt != used.end() ? std::optional(usedAt->second) : std::nullopt);
        m_rows->addWidget(row);
        m_rowWidgets.push_back(row);
    }
    showState();
}

// Each row has object names carrying its position, e.g. "copyCode:3" and "usedCode:3", so each
// control can be found per code.
QWidget* RecoveryCodesSection::codeRow(std::int64_t position, QString code, bool revealed,
                                      std::optional<Timestamp> usedAt)
{
    const bool isUsed = usedAt.has_value();

    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* number = new QLabel(QLocale().toString(position), row);
    number->setFont(monospaceFont(font()));
    number->setFixedWidth(positionWidth);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextTone(number, NamedColor::secondary);
    layout->addWidget(number);

    if (revealed) {
        auto* value = new SecretTextView(row);
        value->setText(std::move(code));
        value->setStruckOut(isUsed);
        value->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        layout->addWidget(value);
    } else {
        // The same fixed mask stands for every code, whatever its length.
        auto* mask = new QLabel(QStringLiteral("•••• ••••"), row);
        mask->setObjectName(QStringLiteral("mask"));
        QFont font = monospaceFont(mask->font());
        font.setStrikeOut(isUsed);
        mask->setFont(font);
        setTextTone(mask, NamedColor::secondary);
        layout->addWidget(mask);
    }
    if (isUsed) {
        // Only the day of use is shown, taken from the timestamp in local time.
        auto* date = new QLabel(tr("used %1").arg(abbreviatedDateText(localDateTime(*usedAt).date())), row);
        date->setFont(scaledFont(font(), 0.85));
        setTextTone(date, NamedColor::secondary);
        layout->addWidget(date);
    }
    layout->addStretch(1);

    if (!m_inTrash) {
        auto* copy = iconButton(Symbol::docOnDoc, tr("Copy and mark as used (asks for your password)"),
                                tr("Copy code %L1").arg(position), row);
        copy->setObjectName(QStringLiteral("copyCode:%1").arg(position));
        auto* check = new QCheckBox(tr("Used"), row);
        check->setObjectName(QStringLiteral("usedCode:%1").arg(position));
        check->setToolTip(tr("Used"));
        // Set before the toggled connection below, so the initial state does not call
        // setRecoveryCode.
        check->setChecked(isUsed);
        layout->addWidget(copy);
        layout->addWidget(check);
        // The position is captured by value; both handlers act on m_item as copied when the card
        // was built.
        connect(copy, &QToolButton::clicked, this, [this, position] { m_actions.copyRecoveryCode(m_item, position); });
        connect(check, &QCheckBox::toggled, this,
                [this, position](bool checked) { m_actions.setRecoveryCode(m_item, position, checked); });
    }
    return row;
}

// Focus arriving on the card goes on to the reveal button, except while a reveal is pending and
// the button is disabled.
void RecoveryCodesSection::focusInEvent(QFocusEvent* event)
{
    SectionCard::focusInEvent(event);
    if (!m_model.isRevealPending(codesField, 0)) {
        m_reveal->setFocus(Qt::OtherFocusReason);
    }
}

void RecoveryCodesSection::showState()
{
    const bool revealed = m_model.isRevealed(codesField, 0);
    const bool pending = m_model.isRevealPending(codesField, 0);
    const std::optional<int> seconds = m_model.revealCountdown(codesField, 0);
    // A countdown of 12 shows "12s"; without one the label is hidden.
    m_countdown->setText(seconds ? tr("%1s").arg(*seconds) : QString());
    m_countdown->setVisible(seconds.has_value());
    // Disabling a focused button would move focus onward; the card takes it first and returns it
    // below once the reveal is no longer pending.
    if (pending && m_reveal->hasFocus()) {
        setFocus(Qt::OtherFocusReason); // as in SecretFieldRow: hold it while disabled
    }
    m_reveal->setEnabled(!pending);
    if (!pending && hasFocus()) {
        m_reveal->setFocus(Qt::OtherFocusReason);
    }
    // Pending takes precedence: the hourglass shows whether or not the codes are revealed.
    m_reveal->setIcon(symbolIcon(pending ? Symbol::hourglass : revealed ? Symbol::eyeSlash : Symbol::eye));
    m_reveal->setText(revealed ? tr("Hide") : tr("Reveal All"));
    m_reveal->setToolTip(revealed ? tr("Hide") : tr("Reveal (asks for your password)"));
}

} // namespace quillvane
