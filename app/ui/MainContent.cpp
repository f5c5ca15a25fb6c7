/*
 * Holds the lock screen and the three-column page in one stack and switches between them whenever
 * the vault session changes state. The constructor builds both pages, connects to navigation,
 * item-action and detail-model signals, and then calls each handler once so the widgets match the
 * current state. The handlers share m_deps and keep track of the open error alert, purge
 * confirmation and form sheet through QPointer fields, so each is shown at most once at a time.
 * File drops are caught by event filters on every child that accepts drops, then handed to the
 * item actions.
 */
#include "ui/MainContent.h"

#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "models/ItemDetailModel.h"
#include "models/ItemListModel.h"
#include "models/KindVocabulary.h"
#include "models/SidebarViewModel.h"
#include "models/SidebarVocabulary.h"
#include "platform/QtApplicationActivity.h"
#include "services/VaultSession.h"
#include "shell/AppPreferences.h"
#include "shell/AppServices.h"
#include "ui/Alerts.h"
#include "ui/CopyToast.h"
#include "ui/EmptyStateView.h"
#include "ui/ItemListView.h"
#include "ui/LockScreen.h"
#include "ui/NewItemButton.h"
#include "ui/Retranslation.h"
#include "ui/SidebarView.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace quillvane {

namespace {

// Splitter state is written here on every handle move and read once, when the columns are built.
const QString splitterStateKey = QStringLiteral("mainWindow/columns");

// Minimum widths are enforced through setMinimumWidth; ideal widths are used only when no saved
// splitter state can be restored.
constexpr int sidebarMinimumWidth = 190;
constexpr int sidebarIdealWidth = 220;
constexpr int listMinimumWidth = 260;
constexpr int listIdealWidth = 320;
constexpr int detailMinimumWidth = 360;

// Keeps only local file URLs, in their order in the drop. A drag of only web links yields an empty
// list and is not accepted.
QStringList localFiles(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

} // namespace

// The activity and windowState fields are left null, so MainContent creates its own Qt activity
// and keeps no column widths. The idle lambda holds the IdleMonitor by reference, so that monitor
// must outlive this content.
MainContent::Dependencies MainContent::dependenciesOf(AppServices& services)
{
    IdleMonitor& idle = services.idleMonitor();
    return Dependencies{
        .navigation = services.navigation(),
        .actions = services.actions(),
        .session = services.session(),
        .clipboard = services.clipboard(),
        .backup = services.backup(),
        .preferences = services.preferences(),
        .vault = services.vault(),
        .tasks = services.tasks(),
        .database = services.database(),
        .items = services.items(),
        .projects = services.projects(),
        .tags = services.tags(),
        .sessionEvents = services.platform().sessionEvents.get(),
        .idleSeconds = [&idle] { return idle.secondsSinceLastInput(); },
    };
}

// m_deps is declared before the models, so it has been moved in before they take references to its
// fields. The reveal-seconds lambda reads the preferences on each call, so a changed preference
// applies without rebuilding the detail model.
MainContent::MainContent(Dependencies dependencies, QWidget* parent)
    : QStackedWidget(parent)
    , m_deps(std::move(dependencies))
    , m_sidebar(std::make_unique<SidebarViewModel>(m_deps.database, m_deps.projects, m_deps.tags, m_deps.tasks,
                                                   m_deps.clock))
    , m_list(std::make_unique<ItemListModel>(m_deps.items, m_deps.clock))
    , m_detail(std::make_unique<ItemDetailModel>(m_deps.vault, m_deps.database.dbQueue(), m_deps.tasks,
                                                 [&preferences = m_deps.preferences] {
                                                     return preferences.revealSeconds();
                                                 }))
{
    // Must run before the LockScreen is built, which binds to *m_deps.activity.
    if (!m_deps.activity) {
        m_ownActivity = std::make_unique<QtApplicationActivity>();
        m_deps.activity = m_ownActivity.get();
    }
    setMinimumSize(minimumContentWidth, minimumContentHeight);
    // Before the list view asks for its first rows: none while locked.
    m_list->setSuspended(m_deps.session.isLocked());

    // The lock screen is added first, so it is the stack's current page until sessionStateChanged
    // picks one.
    m_lockScreen = new LockScreen(m_deps.session, *m_deps.activity, m_deps.sessionEvents, this);
    m_unlocked = buildColumns();
    addWidget(m_lockScreen);
    addWidget(m_unlocked);

    ItemActions& actions = m_deps.actions;
    connect(&m_deps.session, &VaultSession::stateChanged, this, &MainContent::sessionStateChanged);
    connect(&m_deps.navigation, &AppNavigationState::sidebarSelectionChanged, this,
            &MainContent::showSidebarSelection);
    connect(&m_deps.navigation, &AppNavigationState::selectedItemIdsChanged, this, &MainContent::showSelectedItem);
    connect(&actions, &ItemActions::lastErrorChanged, this, &MainContent::showError);
    connect(&actions, &ItemActions::pendingPurgeChanged, this, &MainContent::showPendingPurge);
    connect(&actions, &ItemActions::formChanged, this, &MainContent::showForm);
    connect(m_detail.get(), &ItemDetailModel::itemChanged, this, &MainContent::showPlaceholders);

    // Signals emitted before these connections were made are lost, so each handler runs once here
    // to catch up with the current state.
    sessionStateChanged();
    showSidebarSelection();
    showSelectedItem();
    // The placeholder texts come from tr(), so they are rebuilt here as well as on each
    // itemChanged.
    retranslate(this, [this] { showPlaceholders(); });
}

// The models are unique_ptr members and are destroyed before ~QWidget deletes the children.
// Deleting the pages here keeps the views from outliving the models they reference.
MainContent::~MainContent()
{
    // The screens go before the models they show.
    delete m_unlocked;
    delete m_lockScreen;
}

// An EmptyStateView settings placeholder is updated only while it is still in place. Once
// setSettingsWidgets replaces it, qobject_cast returns null and the new widget is left alone.
void MainContent::showPlaceholders()
{
    const auto& item = m_detail->item();
    m_detailPlaceholder->setContent(item ? kindSymbol(item->kind) : Symbol::key,
                                    item ? QString::fromStdString(item->title) : tr("No Item Selected"));
    const QString settings = sectionTitle(SidebarSection::settings);
    for (QWidget* placeholder : {m_settingsList, m_settingsView}) {
        if (auto* empty = qobject_cast<EmptyStateView*>(placeholder)) {
            empty->setContent(sectionSymbol(SidebarSection::settings), settings);
        }
    }
}

// Stretch factors 0, 0, 1 give only the detail column any extra width when the window is resized.
// Non-collapsible children stop each handle at the columns' minimum widths.
QWidget* MainContent::buildColumns()
{
    auto* page = new QWidget(this);

    // The columns, with the copy notice floating over them.
    auto* columns = new QWidget(page);
    m_splitter = new QSplitter(Qt::Horizontal, columns);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);

    m_sidebarView = new SidebarView(*m_sidebar, m_deps.navigation, m_splitter);
    m_sidebarView->setMinimumWidth(sidebarMinimumWidth);

    // Holds the item list and the settings list; showSidebarSelection chooses between them.
    m_contentColumn = new QStackedWidget(m_splitter);
    m_contentColumn->setMinimumWidth(listMinimumWidth);
    m_itemList = new ItemListView(*m_list, m_deps.navigation, m_deps.actions, m_contentColumn);
    m_settingsList = new EmptyStateView(m_contentColumn);
    m_contentColumn->addWidget(m_itemList);
    m_contentColumn->addWidget(m_settingsList);

    auto* detail = new QWidget(m_splitter);
    detail->setMinimumWidth(detailMinimumWidth);
    detail->setBackgroundRole(QPalette::Base);
    detail->setAutoFillBackground(true);
    m_toolbar = new QWidget(detail);
    m_newItem = new NewItemButton(m_deps.actions, m_deps.navigation, m_toolbar);
    auto* toolbarRow = new QHBoxLayout(m_toolbar);
    toolbarRow->setContentsMargins(8, 6, 8, 6);
    toolbarRow->addStretch(1);
    toolbarRow->addWidget(m_newItem);

    // m_detailView starts out as the placeholder itself, until setDetailWidget replaces it.
    m_detailColumn = new QStackedWidget(detail);
    m_detailPlaceholder = new EmptyStateView(m_detailColumn);
    m_detailView = m_detailPlaceholder;
    m_settingsView = new EmptyStateView(m_detailColumn);
    m_detailColumn->addWidget(m_detailView);
    m_detailColumn->addWidget(m_settingsView);
    auto* detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    detailLayout->addWidget(m_toolbar);
    detailLayout->addWidget(m_detailColumn, 1);

    m_splitter->addWidget(m_sidebarView);
    m_splitter->addWidget(m_contentColumn);
    m_splitter->addWidget(detail);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);
    restoreColumnWidths();
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_deps.windowState) {
            m_deps.windowState->setValue(splitterStateKey, m_splitter->saveState());
        }
    });

    auto* columnsLayout = new QVBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->addWidget(m_splitter);
    // The toast is parented to columns but left out of its layout, so it is free to float over the
    // splitter.
    m_toast = new CopyToast(m_deps.clipboard, columns);

    m_statusBar = new StatusBar(m_deps.preferences, m_deps.clipboard, m_deps.backup, m_deps.idleSeconds,
                                m_deps.clock, page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(columns, 1);
    layout->addWidget(m_statusBar);

    setTabOrder(m_sidebarView, m_itemList->searchField());
    setTabOrder(m_itemList->listView(), m_newItem);

    // Lets a drop over an area where no child takes drops still reach the filter, through columns
    // itself.
    columns->setAcceptDrops(true);
    interceptFileDrops(columns);
    return page;
}

void MainContent::restoreColumnWidths()
{
    // restoreState fails on empty or invalid bytes, for example on first launch without saved
    // state, and the default sizes are used then.
    if (m_deps.windowState && m_splitter->restoreState(m_deps.windowState->value(splitterStateKey).toByteArray())) {
        return;
    }
    // The detail column takes whatever the window has left.
    m_splitter->setSizes({sidebarIdealWidth, listIdealWidth, 10'000});
}

void MainContent::interceptFileDrops(QWidget* root)
{
    // Every part of the columns that takes drops of its own (the sidebar,
    // text fields) lets files through to here.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns only descendants, so the root is added by hand.
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        if (widget->acceptDrops()) {
            widget->installEventFilter(this);
        }
    }
    // A list view receives drag events on its viewport rather than on itself, so the filter goes
    // there.
    for (QListView* view : root->findChildren<QListView*>()) {
        view->viewport()->installEventFilter(this);
    }
}

bool MainContent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls() && !localFiles(drag->mimeData()->urls()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls()) {
            break;
        }
        if (dropFiles(drop->mimeData()->urls())) {
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    default: break;
    }
    return QStackedWidget::eventFilter(watched, event);
}

// Two passes let an env file win over a .txt listed before it. ["notes.txt", "prod.env"] gives
// envSet for prod.env. The env test is case-sensitive ("X.ENV" does not match, ".env.local" does),
// while "codes.TXT" still counts as text.
std::optional<MainContent::DroppedFile> MainContent::chooseDroppedFile(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (file.fileName().startsWith(QStringLiteral(".env")) || file.suffix() == QStringLiteral("env")) {
            return DroppedFile{DroppedFile::Use::envSet, path};
        }
    }
    for (const QString& path : paths) {
        if (QFileInfo(path).suffix().toLower() == QStringLiteral("txt")) {
            return DroppedFile{DroppedFile::Use::recoveryCodes, path};
        }
    }
    return std::nullopt;
}

// Nothing is created while locked, even from a qualifying file; false makes eventFilter ignore the
// drop.
bool MainContent::dropFiles(const QList<QUrl>& urls)
{
    const auto chosen = chooseDroppedFile(localFiles(urls));
    if (!chosen || m_deps.session.isLocked()) {
        return false;
    }
    if (chosen->use == DroppedFile::Use::envSet) {
        // Taken even when unreadable: that creates nothing.
        m_deps.actions.newEnvSet(chosen->path);
        return true;
    }
    return m_deps.actions.newRecoveryCodes(chosen->path);
}

// The previous screen is deleted later, because this may run inside one of its own handlers. The
// placeholder stays in the column's children but is hidden. Removing the current page changes the
// stack's selection, so showSidebarSelection selects the right page again.
void MainContent::setDetailWidget(QWidget* detail)
{
    m_detailColumn->removeWidget(m_detailView);
    if (m_detailView != m_detailPlaceholder) {
        m_detailView->deleteLater();
    }
    m_detailPlaceholder->hide();
    m_detailView = detail;
    m_detailColumn->insertWidget(0, detail);
    setTabOrder(m_newItem, detail);
    interceptFileDrops(detail);
    showSidebarSelection();
}

// Both previous widgets are deleted, including the initial placeholders. Each call replaces
// whatever the previous call installed.
void MainContent::setSettingsWidgets(QWidget* sectionList, QWidget* settingsView)
{
    m_contentColumn->removeWidget(m_settingsList);
    m_settingsList->deleteLater();
    m_settingsList = sectionList;
    m_contentColumn->addWidget(sectionList);
    m_detailColumn->removeWidget(m_settingsView);
    m_settingsView->deleteLater();
    m_settingsView = settingsView;
    m_detailColumn->addWidget(settingsView);
    interceptFileDrops(sectionList);
    interceptFileDrops(settingsView);
    showSidebarSelection();
}

// A form that was already open before the factory existed is shown right away.
void MainContent::setFormDialogFactory(FormDialogFactory factory)
{
    m_formFactory = std::move(factory);
    showForm();
}

bool MainContent::showsLockScreen() const
{
    return currentWidget() == m_lockScreen;
}

bool MainContent::showsItemList() const
{
    return !showsLockScreen() && m_contentColumn->currentWidget() == m_itemList;
}

void MainContent::focusSearch()
{
    if (showsItemList()) {
        m_itemList->focusSearch();
    }
}

// On unlock, the list resumes before the columns appear. On lock, cleanup runs only if the columns
// were showing. A repeated lock, or the first call at launch while locked (the lock screen is
// still current), skips vaultLocked, so the lock screen may prompt at once.
void MainContent::sessionStateChanged()
{
    if (!m_deps.session.isLocked()) {
        m_list->setSuspended(false);
        setCurrentWidget(m_unlocked);
        showForm(); // one asked for behind the lock screen
        return;
    }
    if (currentWidget() == m_unlocked) {
        // Nothing revealed or half-edited stays behind the lock screen. The
        // form itself was closed by the session's lock hooks.
        m_detail->hideAll();
        closeSheetsAndAlerts();
        m_lockScreen->vaultLocked();
    }
    setCurrentWidget(m_lockScreen);
    m_list->setSuspended(true);
}

// The loop stops when no popup is left or when closing one leaves it active, so it cannot spin
// forever. Every visible dialog under the window is then rejected, including message boxes and the
// form sheet.
void MainContent::closeSheetsAndAlerts()
{
    // Menus and popovers first (a context menu's own loop ends with it).
    for (QWidget* popup = QApplication::activePopupWidget(), *last = nullptr; popup && popup != last;
         last = popup, popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    for (QDialog* dialog : window()->findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }
}

// The static_cast gives the conditional a common pointer type. The New Item toolbar is hidden
// while Settings is selected.
void MainContent::showSidebarSelection()
{
    const bool settings = m_deps.navigation.sidebarSelection().isSettings();
    m_contentColumn->setCurrentWidget(settings ? m_settingsList : static_cast<QWidget*>(m_itemList));
    m_detailColumn->setCurrentWidget(settings ? m_settingsView : m_detailView);
    m_toolbar->setVisible(!settings);
}

// No selected item passes nullopt, which leaves the detail model with nothing to show.
void MainContent::showSelectedItem()
{
    const auto id = m_deps.navigation.selectedItemId();
    m_detail->show(id ? std::optional<std::string>(id->toStdString()) : std::nullopt);
}

// Only one alert exists at a time; a newer error replaces its informative text. The pointer is
// reset before clearLastError, so a re-entry into showError finds no alert to close.
void MainContent::showError()
{
    const QString& error = m_deps.actions.lastError();
    if (error.isEmpty()) {
        if (m_errorAlert) {
            m_errorAlert->close();
        }
        return;
    }
    if (m_errorAlert) {
        m_errorAlert->setInformativeText(error);
        return;
    }
    m_errorAlert = openErrorAlert(window(), error, [this] {
        m_errorAlert = nullptr;
        m_deps.actions.clearLastError();
    });
}

// An already open confirmation is kept as it is; its titles are copied when it opens and are not
// updated later.
void MainContent::showPendingPurge()
{
    const std::vector<SecretItem>& pending = m_deps.actions.pendingPurge();
    if (pending.empty()) {
        if (m_purgeConfirmation) {
            m_purgeConfirmation->close();
        }
        return;
    }
    if (m_purgeConfirmation) {
        return;
    }
    std::vector<QString> titles;
    titles.reserve(pending.size());
    for (const SecretItem& item : pending) {
        titles.push_back(QString::fromStdString(item.title));
    }
    ItemActions& actions = m_deps.actions;
    m_purgeConfirmation = openPurgeConfirmation(
        window(), titles,
        [this, &actions] {
            m_purgeConfirmation = nullptr;
            actions.confirmPendingPurge();
        },
        [this, &actions] {
            m_purgeConfirmation = nullptr;
            actions.cancelPendingPurge();
        });
}

// m_formShown becomes null if the form model is destroyed, so a destroyed form also counts as
// changed. The dialog pointer is cleared before close, so its finished handler sees another dialog
// and does not call closeForm a second time.
void MainContent::showForm()
{
    ItemFormModel* form = m_deps.actions.form();
    if (m_formDialog && m_formShown != form) {
        // Closed elsewhere (saved, the vault locked) or replaced.
        QDialog* old = m_formDialog;
        m_formDialog = nullptr;
        old->close();
    }
    // The lock screen is the whole window: a form waits until the vault is
    // open again (locking itself drops any form).
    if (!form || m_formDialog || !m_formFactory || m_deps.session.isLocked()) {
        return;
    }
    QDialog* dialog = m_formFactory(*form, window());
    if (!dialog) {
        return;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    m_formDialog = dialog;
    m_formShown = form;
    ItemActions& actions = m_deps.actions;
    // Closes the form only when this dialog is still current and the actions still hold the form
    // it showed. WA_DeleteOnClose then frees the dialog.
    connect(dialog, &QDialog::finished, this, [this, dialog, &actions] {
        if (m_formDialog == dialog) {
            m_formDialog = nullptr;
            if (actions.form() == m_formShown) {
                actions.closeForm();
            }
        }
    });
    dialog->open();
}

} // namespace quillvane
