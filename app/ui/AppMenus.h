#pragma once

#include <QObject>

#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;

namespace quillvane {

class AppNavigationState;
class ItemActions;
class VaultSession;

// The main window's menu bar and its keyboard shortcuts:
//   File: New Item… (Ctrl+N), New Item from Clipboard… (Ctrl+Shift+N),
//         Lock Vault (Ctrl+L), Quit (Ctrl+Q)
//   Edit: Find (Ctrl+F), Settings… (Ctrl+,)
//   Item: Copy Username (Ctrl+Shift+C), Copy URL (Ctrl+Alt+C), Edit…
//         (Ctrl+E), Delete Permanently (Ctrl+Shift+Delete)
//   View: the sidebar's sections (Ctrl+1 to Ctrl+5)
//   Help: About Quillvane
// Every command is always enabled: with no selection or a locked vault,
// the command it calls does nothing.
class AppMenus : public QObject
{
    Q_OBJECT

public:
    struct Commands
    {
        ItemActions& actions;
        VaultSession& session;
        AppNavigationState& navigation;
        // Brings the main window forward.
        std::function<void()> showWindow;
        // The item list's search field takes the keyboard.
        std::function<void()> focusSearch;
        std::function<void()> quit;
    };

    AppMenus(QMenuBar& menuBar, Commands commands, QObject* parent = nullptr);

    // A command by its object name ("newItem", "lockVault", "settings", …);
    // null for an unknown name.
    QAction* command(const QString& name) const;

protected:
    // The titles follow a change of the interface language.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A text in the current language, asked again when it changes.
    using Title = std::function<QString()>;

    QMenu* addMenu(Title title);
    void addCommand(QMenu* menu, const QString& name, Title title, const QKeySequence& shortcut,
                    std::function<void()> run);
    void retitle();
    void showAbout();

    QMenuBar& m_menuBar;
    Commands m_commands;
    std::vector<std::pair<QPointer<QObject>, Title>> m_titles;
};

} // namespace quillvane
