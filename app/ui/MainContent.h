#pragma once

#include "data/AppDatabase.h"
#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "data/TagRepository.h"
#include "models/Timestamp.h"
#include "ui/StatusBar.h"

#include <QPointer>
#include <QStackedWidget>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QMessageBox;
class QSettings;
class QSplitter;
class QToolButton;

namespace quillvane {

class AppNavigationState;
class AppPreferences;
class AppServices;
class ApplicationActivity;
class BackgroundTasks;
class BackupManager;
class ClipboardService;
class CopyToast;
class EmptyStateView;
class ItemActions;
class ItemDetailModel;
class ItemFormModel;
class ItemListModel;
class ItemListView;
class LockScreen;
class SecretVault;
class SessionEvents;
class SidebarView;
class SidebarViewModel;
class VaultSession;

// The main window's content. While the vault is locked, the lock screen;
// once unlocked, three columns (the sidebar, the item list or the settings
// sections, the item detail or the settings screen) with the status bar
// below and the copy notice floating over their bottom edge.
//
// It owns the sidebar, list and detail models, and shows what the item
// commands ask for: the item form (as a sheet, through the form factory),
// the confirmation of a permanent deletion and the error alert. Files
// dropped on the columns create items: the first .env file an environment
// set, else the first .txt file a recovery-code list. Locking hides every
// revealed value and closes every sheet and alert.
//
// The item detail screen, the settings screens and the item form are
// plugged in by the caller (setDetailWidget, setSettingsWidgets,
// setFormDialogFactory); until then the columns show placeholders.
class MainContent : public QStackedWidget
{
    Q_OBJECT

public:
    struct Dependencies
    {
        AppNavigationState& navigation;
        ItemActions& actions;
        VaultSession& session;
        ClipboardService& clipboard;
        BackupManager& backup;
        AppPreferences& preferences;
        SecretVault& vault;
        BackgroundTasks& tasks;
        AppDatabase database;
        ItemRepository items;
        ProjectRepository projects;
        TagRepository tags;
        // Screen-unlock reports for the lock screen; may be null.
        SessionEvents* sessionEvents = nullptr;
        // The user's idle seconds for the auto-lock countdown.
        StatusBar::IdleSeconds idleSeconds;
        // Whether the application is in front; Qt's when null.
        ApplicationActivity* activity = nullptr;
        // Where the column widths are kept; not kept when null.
        QSettings* windowState = nullptr;
        Clock clock = systemClock();
    };

    // The application's services, as the content needs them.
    static Dependencies dependenciesOf(AppServices& services);

    // A window-modal sheet for an open item form; closing it closes the form.
    using FormDialogFactory = std::function<QDialog*(ItemFormModel& form, QWidget* parent)>;

    static constexpr int minimumContentWidth = 900;
    static constexpr int minimumContentHeight = 560;

    explicit MainContent(Dependencies dependencies, QWidget* parent = nullptr);
    ~MainContent() override;

    // The item detail screen, under the toolbar. Takes ownership.
    void setDetailWidget(QWidget* detail);
    // The settings section list (content column) and the settings screen
    // (detail column), shown while Settings is selected. Takes ownership.
    void setSettingsWidgets(QWidget* sectionList, QWidget* settingsView);
    void setFormDialogFactory(FormDialogFactory factory);

    ItemDetailModel& detailModel() { return *m_detail; }
    SidebarViewModel& sidebarModel() { return *m_sidebar; }
    ItemListModel& listModel() { return *m_list; }

    LockScreen* lockScreen() const { return m_lockScreen; }
    SidebarView* sidebar() const { return m_sidebarView; }
    ItemListView* itemList() const { return m_itemList; }
    StatusBar* statusBar() const { return m_statusBar; }
    CopyToast* copyToast() const { return m_toast; }
    QToolButton* newItemButton() const { return m_newItem; }
    QSplitter* splitter() const { return m_splitter; }
    bool showsLockScreen() const;
    // Whether the content column shows the item list (not the settings).
    bool showsItemList() const;

    // The Find command: the search field takes the keyboard.
    void focusSearch();

    // What a drop of these files does; true when it was taken.
    bool dropFiles(const QList<QUrl>& urls);

    // Which dropped file is used, and how: the first ".env…" or "….env"
    // file as an environment set, else the first ".txt" file (any case) as
    // a recovery-code list.
    struct DroppedFile
    {
        enum class Use { envSet, recoveryCodes };
        Use use;
        QString path;
    };
    static std::optional<DroppedFile> chooseDroppedFile(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildColumns();
    void interceptFileDrops(QWidget* root);
    void restoreColumnWidths();
    void sessionStateChanged();
    void showSidebarSelection();
    void showSelectedItem();
    // What the columns show until their screens are plugged in.
    void showPlaceholders();
    void showError();
    void showPendingPurge();
    void showForm();
    void closeSheetsAndAlerts();

    Dependencies m_deps;
    std::unique_ptr<ApplicationActivity> m_ownActivity;
    std::unique_ptr<SidebarViewModel> m_sidebar;
    std::unique_ptr<ItemListModel> m_list;
    std::unique_ptr<ItemDetailModel> m_detail;
    FormDialogFactory m_formFactory;

    LockScreen* m_lockScreen = nullptr;
    QWidget* m_unlocked = nullptr;
    QSplitter* m_splitter = nullptr;
    SidebarView* m_sidebarView = nullptr;
    QStackedWidget* m_contentColumn = nullptr;
    ItemListView* m_itemList = nullptr;
    QWidget* m_settingsList = nullptr;
    QWidget* m_toolbar = nullptr;
    QToolButton* m_newItem = nullptr;
    QStackedWidget* m_detailColumn = nullptr;
    QWidget* m_detailView = nullptr;
    EmptyStateView* m_detailPlaceholder = nullptr;
    QWidget* m_settingsView = nullptr;
    StatusBar* m_statusBar = nullptr;
    CopyToast* m_toast = nullptr;

    QPointer<QMessageBox> m_errorAlert;
    QPointer<QMessageBox> m_purgeConfirmation;
    QPointer<QDialog> m_formDialog;
    QPointer<ItemFormModel> m_formShown;
};

} // namespace quillvane
