#pragma once

#include "data/ItemRepository.h"
#include "models/QuickSearchModel.h"
#include "models/SecretItem.h"
#include "models/Timestamp.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace quillvane {

class QuickSearchView;
class VaultSession;

// What a left click on the tray icon opens: a frameless panel 360 wide
// under the icon (above it when the icon sits at the bottom of the
// screen). While the vault is locked it says so and offers "Unlock…",
// and opening it starts the unlock at once; while unlocked it holds a
// quick search of its own (5 results, searched again each time it opens).
// Below, always: Lock Now (while unlocked), Open, Settings… and Quit.
//
// It hides when another window takes the focus, except while an unlock is
// in flight (the password prompt takes the focus); afterwards it takes the
// focus back. It follows the interface language and the palette.
class TrayPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 360;
    static constexpr int resultLimit = 5;

    TrayPanel(VaultSession& session, ItemRepository items, Clock clock = systemClock(), QWidget* parent = nullptr);

    // What the quick search's copy (Return, a click) and open (Ctrl+Return)
    // do with the chosen item; the panel hides first.
    std::function<void(const SecretItem&)> onCopy;
    std::function<void(const SecretItem&)> onOpen;

    // Shows the panel next to `anchor` (the icon's rectangle on the
    // screen; an empty one means the pointer's position) and gives it the
    // keyboard.
    void popUp(const QRect& anchor);
    // A click on the icon: hides the panel when shown, else popUp().
    void toggle(const QRect& anchor);

    QuickSearchModel& model() { return m_model; }
    QuickSearchView* searchView() const { return m_search; }

    // The top-left corner for a panel of `size` next to `anchor`, inside
    // the screen's `available` area: centred under the anchor, or above it
    // when there is no room below, and pushed in from the screen's edges.
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& available);

signals:
    void showWindowRequested();
    void settingsRequested();
    void quitRequested();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslateUi();
    void applyTones();
    // The locked or unlocked form, after the session's state.
    void showState();
    // Unlocked and shown: fresh results and the keyboard in the search.
    void focusSearch();
    void fitContent();
    // Next to the anchor of the last popUp(), on the panel's screen.
    void place();

    VaultSession& m_session;
    QuickSearchModel m_model;
    QRect m_anchor;
    QWidget* m_content = nullptr;
    QWidget* m_lockedRow = nullptr;
    QLabel* m_lockIcon = nullptr;
    QLabel* m_lockedText = nullptr;
    QPushButton* m_unlock = nullptr;
    QuickSearchView* m_search = nullptr;
    QToolButton* m_lockNow = nullptr;
    QToolButton* m_open = nullptr;
    QToolButton* m_settings = nullptr;
    QToolButton* m_quit = nullptr;
};

} // namespace quillvane
