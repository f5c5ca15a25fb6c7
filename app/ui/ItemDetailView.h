#pragma once

#include "domain/ExpiryPolicy.h"
#include "models/SecretItem.h"
#include "models/Timestamp.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>

class QMessageBox;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace quillvane {

class ItemActions;
class ItemDetailModel;
class RotateDialog;
class SectionCard;

// The right-hand pane of the main window: the selected item's header,
// plain fields, tags and expiry, its secret values masked until revealed,
// recovery codes, earlier values kept by rotation, and dates; or "No Item
// Selected". Its buttons start the item commands; it opens the rotate sheet
// while the commands hold a rotation, and asks before plain exports.
//
// It keeps no secret of its own: revealed values come from the detail
// model, which the main window points at the selected item and clears on
// lock. The pane is rebuilt when the item, its tags or its sealed fields
// change; keyboard focus and the scroll position survive that.
class ItemDetailView : public QWidget
{
    Q_OBJECT

public:
    // `expiryPolicy` gives the current preference (for the rotate sheet's
    // wording); `clock` the time "Last Used" and the expiry badge count from.
    ItemDetailView(ItemDetailModel& model, ItemActions& actions, std::function<ExpiryPolicy()> expiryPolicy,
                   Clock clock = systemClock(), QWidget* parent = nullptr);
    ~ItemDetailView() override;

    // The sidebar shows the Trash: Restore and Delete Permanently instead
    // of the editing commands, and no rotation, export or code marking.
    void setInTrash(bool inTrash);
    bool inTrash() const { return m_inTrash; }

    // Closes the rotate sheet and an open export question without doing
    // anything (the vault locked).
    void dismissPrompts();

    RotateDialog* rotateDialog() const { return m_rotateDialog; }

signals:
    // A reveal failed (not a cancelled prompt): for the window's alert.
    void errorOccurred(const QString& message);

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* buildContent(const SecretItem& item);
    void addPlainFields(QVBoxLayout* layout, const SecretItem& item);
    void addSecrets(QVBoxLayout* layout, const SecretItem& item);
    void addHistory(QVBoxLayout* layout, const SecretItem& item);
    void addDates(QVBoxLayout* layout, const SecretItem& item);
    void showRotateSheet();
    void confirmExport(const QString& title, const QString& message, std::function<void()> export_);

    ItemDetailModel& m_model;
    ItemActions& m_actions;
    std::function<ExpiryPolicy()> m_expiryPolicy;
    Clock m_clock;
    bool m_inTrash = false;
    bool m_rebuildPending = false;

    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
    // The item the pane was last built for, and which of its history
    // groups are open.
    std::string m_shownItemId;
    std::set<std::string> m_openHistory;
    QPointer<RotateDialog> m_rotateDialog;
    QPointer<QMessageBox> m_exportPrompt;
};

} // namespace quillvane
