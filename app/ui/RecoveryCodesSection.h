#pragma once

#include "models/SecretItem.h"
#include "ui/SectionCard.h"

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillvane {

class ItemActions;
class ItemDetailModel;

// The codes of a recovery-code item in the detail pane: how many are left,
// every code masked until Reveal All (then each in the revealed box,
// struck through once used, with the day it was used), and, outside the
// Trash, per code a copy button (which marks it used) and a Used checkbox,
// a warning when two or fewer remain, and Copy Next Unused, Replace
// Codes… and Export as .txt… (which the pane confirms).
class RecoveryCodesSection : public SectionCard
{
    Q_OBJECT

public:
    RecoveryCodesSection(const SecretItem& item, ItemDetailModel& model, ItemActions& actions, bool inTrash,
                         QWidget* parent = nullptr);

    // The text of each code row as shown: the code while revealed, the
    // mask otherwise.
    QStringList shownCodes() const;

signals:
    // Export as .txt… was chosen; the pane asks before exporting.
    void exportRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void showCodes();
    void showState();
    // `usedAt`: when the code was marked used, if it was.
    QWidget* codeRow(std::int64_t position, QString code, bool revealed, std::optional<Timestamp> usedAt);

    SecretItem m_item;
    ItemDetailModel& m_model;
    ItemActions& m_actions;
    bool m_inTrash = false;
    bool m_showingRevealed = false;

    QLabel* m_countdown = nullptr;
    QPushButton* m_reveal = nullptr;
    QVBoxLayout* m_rows = nullptr;
    std::vector<QWidget*> m_rowWidgets;
};

} // namespace quillvane
