/*
 * Builds the menu bar's File, Edit, Item, View and Help menus from the given commands and keeps
 * their titles translatable. addMenu and addCommand create entries with empty text and record a
 * title function for each. retitle sets every text from those functions, once at construction and
 * again whenever the menu bar receives a language change. Commands are looked up later by their
 * object name.
 */
#include "ui/AppMenus.h"

#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "models/SidebarVocabulary.h"
#include "services/VaultSession.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

namespace quillvane {

AppMenus::AppMenus(QMenuBar& menuBar, Commands commands, QObject* parent)
    : QObject(parent)
    , m_menuBar(menuBar)
    , m_commands(std::move(commands))
{
    // Bound once so the lambdas below can capture them by reference.
    ItemActions& actions = m_commands.actions;
    VaultSession& session = m_commands.session;
    AppNavigationState& navigation = m_commands.navigation;

    QMenu* file = addMenu([] { return tr("&File"); });
    addCommand(file, QStringLiteral("newItem"), [] { return tr("New Item…"); }, QKeySequence(Qt::CTRL | Qt::Key_N),
               [&actions] { actions.newItem(); });
    addCommand(file, QStringLiteral("newItemFromClipboard"), [] { return tr("New Item from Clipboard…"); },
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), [&actions] { actions.newItemFromClipboard(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("lockVault"), [] { return tr("Lock Vault"); },
               QKeySequence(Qt::CTRL | Qt::Key_L), [&session] { session.lock(); });
    // Sheets and alerts are modal, so the menu bar's shortcuts do not reach
    // past them: Lock Vault goes along into every window that comes to the
    // front, and locks from there too.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        QWidget* active = QApplication::activeWindow();
        QAction* lock = command(QStringLiteral("lockVault"));
        // A null active window is skipped, and contains() stops the same action from being added
        // to one window twice.
        if (active && lock && !active->actions().contains(lock)) {
            active->addAction(lock);
        }
    });
    file->addSeparator();
    addCommand(file, QStringLiteral("quit"), [] { return tr("Quit"); }, QKeySequence(Qt::CTRL | Qt::Key_Q),
               [this] { m_commands.quit(); });

    QMenu* edit = addMenu([] { return tr("&Edit"); });
    addCommand(edit, QStringLiteral("find"), [] { return tr("Find"); }, QKeySequence(Qt::CTRL | Qt::Key_F),
               [this] { m_commands.focusSearch(); });
    edit->addSeparator();
    // Deferred: the window comes forward first, then Settings is selected.
    addCommand(edit, QStringLiteral("settings"), [] { return tr("Settings…"); },
               QKeySequence(Qt::CTRL | Qt::Key_Comma), [this, &navigation] {
                   // A zero-delay timer runs the switch after the current event, so the window is
                   // shown before the sidebar selection changes.
                   QTimer::singleShot(0, this, [this, &navigation] {
                       m_commands.showWindow();
                       navigation.setSidebarSelection(SidebarSelection::section(SidebarSection::settings));
                   });
               });

    QMenu* item = addMenu([] { return tr("&Item"); });
    addCommand(item, QStringLiteral("copyUsername"), [] { return tr("Copy Username"); },
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [&actions] { actions.copyUsernameOfSelection(); });
    addCommand(item, QStringLiteral("copyUrl"), [] { return tr("Copy URL"); },
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), [&actions] { actions.copyURLOfSelection(); });
    item->addSeparator();
    addCommand(item, QStringLiteral("edit"), [] { return tr("Edit…"); }, QKeySequence(Qt::CTRL | Qt::Key_E),
               [&actions] { actions.editSelection(); });
    addCommand(item, QStringLiteral("deletePermanently"), [] { return tr("Delete Permanently"); },
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), [&actions] { actions.purgeSelection(); });

    // The sections as keyboard commands, in the sidebar's order.
    QMenu* view = addMenu([] { return tr("&View"); });
    // The index sets the shortcut: i = 0 gives Ctrl+1 for all, and i = 4 gives Ctrl+5 for trash.
    // The object name is "show." followed by the section's raw value.
    const std::array<SidebarSection, 5> sections{SidebarSection::all, SidebarSection::favorites,
                                                 SidebarSection::recent, SidebarSection::expiring,
                                                 SidebarSection::trash};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const SidebarSection section = sections[i];
        addCommand(view, QStringLiteral("show.%1").arg(QString::fromUtf8(rawValue(section))),
                   [section] { return sectionTitle(section); },
                   QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(i))), [&navigation, section] {
                       navigation.setSidebarSelection(SidebarSelection::section(section));
                       // Clearing the selected items leaves no item from the previous section
                       // selected.
                       navigation.setSelectedItemIds({});
                   });
    }

    QMenu* help = addMenu([] { return tr("&Help"); });
    addCommand(help, QStringLiteral("about"), [] { return tr("About Quillvane"); }, QKeySequence(),
               [this] { showAbout(); });

    // Every entry was created with an empty string, so all texts are empty until this first pass.
    retitle();
    m_menuBar.installEventFilter(this);
}

bool AppMenus::eventFilter(QObject* watched, QEvent* event)
{
    // Only the menu bar's language change triggers retitling; every event still goes on to the
    // base filter, which lets it through.
    if (watched == &m_menuBar && event->type() == QEvent::LanguageChange) {
        retitle();
    }
    return QObject::eventFilter(watched, event);
}

void AppMenus::retitle()
{
    for (const auto& [object, title] : m_titles) {
        // Each recorded object is either a menu or an action, and its title function is called
        // again so it picks up the current translation.
        if (auto* menu = qobject_cast<QMenu*>(object)) {
            menu->setTitle(title());
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            action->setText(title());
        }
    }
}

QMenu* AppMenus::addMenu(Title title)
{
    QMenu* menu = m_menuBar.addMenu(QString());
    m_titles.emplace_back(menu, std::move(title));
    return menu;
}

void AppMenus::addCommand(QMenu* menu, const QString& name, Title title, const QKeySequence& shortcut,
                          std::function<void()> run)
{
    // The action is created untitled; retitle gives it its text once all the menus are built.
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The run function is moved into the connection, which ends when either the action or this
    // object is destroyed.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    m_titles.emplace_back(action, std::move(title));
}

QAction* AppMenus::command(const QString& name) const
{
    // Searches the menu bar's descendants by object name and returns null when no command has that
    // name.
    return m_menuBar.findChild<QAction*>(name);
}

void AppMenus::showAbout()
{
    QWidget* window = m_menuBar.window();
    // The box is parented to the menu bar's window, window-modal and deleted on close, so each
    // request opens and frees its own box.
    auto* box = new QMessageBox(QMessageBox::Information, tr("About Quillvane"), tr("Quillvane"), QMessageBox::Ok,
                                window);
    box->setInformativeText(
        tr("Keeps a developer's secrets: API keys, logins, SSH keys, .env sets, secure notes and recovery "
           "codes. Each value is sealed with a key held by this computer's TPM."));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

} // namespace quillvane
