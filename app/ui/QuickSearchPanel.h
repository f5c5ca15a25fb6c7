#pragma once

#include "models/SecretItem.h"

#include <QFrame>

#include <functional>

namespace quillvane {

class QuickSearchModel;
class QuickSearchView;

// The floating window of quick search: frameless, above other windows, on
// the screen under the pointer, a little above the middle. It takes the
// keyboard when shown and hides again when the user copies, opens,
// presses Escape or turns to another window; each hiding clears the query.
// The window lives for the whole run and is reused.
class QuickSearchPanel : public QFrame
{
    Q_OBJECT

public:
    explicit QuickSearchPanel(QuickSearchModel& model, QWidget* parent = nullptr);

    // Called after the panel hid itself, with the chosen item. Wired to the
    // item commands (copy the primary secret; show it in the main window).
    std::function<void(const SecretItem&)> onCopy;
    std::function<void(const SecretItem&)> onOpen;

    // Searches with an empty query, places the panel on the screen under
    // the pointer and gives it the keyboard.
    void present();
    // Hides the panel and clears the query.
    void dismiss();
    // What the hot key does while the vault is open: dismiss() when shown,
    // else present().
    void toggle();

    QuickSearchView* view() const { return m_view; }

    // The top-left corner on a screen's available area: centred across,
    // the top edge 28 % of the height down.
    static QPoint placement(const QRect& availableGeometry, const QSize& panelSize);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void retranslateUi();

    QuickSearchModel& m_model;
    QuickSearchView* m_view = nullptr;
};

} // namespace quillvane
