// The main window's content over the real models and services (a software
// sealer, the desktop's doubles): what the columns show per selection, the
// Trash's reduced commands, dropped files, the deletion confirmation, the
// status bar, locking, and the list's selection across updates.

#include "ui/MainWindowTestSupport.h"

#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "models/ItemListModel.h"
#include "models/NamedColor.h"
#include "ui/AppTheme.h"
#include "ui/EmptyStateView.h"
#include "ui/ItemListView.h"
#include "ui/LockScreen.h"
#include "ui/SidebarListModel.h"
#include "ui/SidebarView.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// Flattens a menu into its labels, with "—" for each separator so the expected list shows where
// separators fall; for example Edit…, a separator, then Move to Trash gives {"Edit…", "—", "Move
// to Trash"}.
QStringList texts(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions()) {
        result << (action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    return result;
}

// Returns the first visible message box among the window's descendants, or nullptr; hidden boxes
// are skipped, so nullptr means no alert is showing.
QMessageBox* openAlert(QWidget* window)
{
    for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// True only if the file opened for writing and every byte was written; a short write counts as a
// failure. The file is closed when the QFile goes out of scope.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

// Each slot builds its own MainWindowRig, so no vault, selection or preference carries over from
// one test to the next.
class MainContentTest : public QObject
{
    Q_OBJECT

private slots:
    // Nothing of the vault is listed behind the lock screen.
    void showsTheLockScreenAndNoRowsUntilUnlocked()
    {
        MainWindowRig rig;
        // The item is written while the session is still locked, so the empty list below shows
        // that the lock screen hides existing rows, not that there are none.
        rig.create("Payments");
        QVERIFY(rig.content->showsLockScreen());
        QCOMPARE(rig.content->listModel().rowCount(), 0);
        rig.unlock();
        QVERIFY(!rig.content->showsLockScreen());
        QVERIFY(rig.content->showsItemList());
        // Polled, since after the unlock the row may only arrive once further events have been
        // processed.
        QTRY_COMPARE(rig.content->listModel().rowCount(), 1);

        rig.services->session().lock();
        // Compared without waiting: the rows must be gone as soon as lock() returns.
        QCOMPARE(rig.content->listModel().rowCount(), 0);
    }

    void emptyListSaysWhy_data()
    {
        QTest::addColumn<SidebarSelection>("selection");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");

        // The same hint serves every non-Trash selection with no search text.
        const QString noItems = QStringLiteral(
            "Press Ctrl+N to add one, Ctrl+Shift+N to create one from the clipboard, or drop a .env file here.");
        QTest::newRow("all items") << SidebarSelection::section(SidebarSection::all) << QString() << "No Items"
                                   << noItems;
        QTest::newRow("a kind") << SidebarSelection::kind(SecretKind::sshKey) << QString() << "No Items" << noItems;
        // The empty Trash has a title but an empty description.
        QTest::newRow("trash") << SidebarSelection::section(SidebarSection::trash) << QString() << "Trash Is Empty"
                               << QString();
        // Search text takes precedence over the selection's own empty message, even in the Trash,
        // and the query is quoted in the title.
        QTest::newRow("a search, even in the trash")
            << SidebarSelection::section(SidebarSection::trash) << "stripe" << "No Results for “stripe”"
            << "Check the spelling or try a new search.";
    }

    void emptyListSaysWhy()
    {
        QFETCH(SidebarSelection, selection);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QString, description);

        MainWindowRig rig;
        rig.unlock();
        // The vault is empty, so each row's selection and search text alone decide which empty
        // state is shown.
        rig.services->navigation().setSidebarSelection(selection);
        rig.content->itemList()->searchField()->setText(search);
        QVERIFY(rig.content->itemList()->showsEmptyState());
        QCOMPARE(rig.content->itemList()->emptyState()->title(), title);
        QCOMPARE(rig.content->itemList()->emptyState()->description(), description);
    }

    void theTrashOffersOnlyRestoreAndDeleteAndNoNewItem()
    {
        MainWindowRig rig;
        rig.unlock();
        const SecretItem login = rig.create("Router", SecretKind::login);
        ItemListView* list = rig.content->itemList();
        QTRY_COMPARE(rig.content->listModel().rowCount(), 1);
        // The menu is built for the row and owned by the caller; it is replaced below once the
        // item is in the Trash.
        std::unique_ptr<QMenu> menu = list->contextMenuFor(rig.content->listModel().index(0));
        QCOMPARE(texts(*menu), (QStringList{"Copy Password", "Add to Favorites", "Edit…", "—", "Move to Trash"}));
        QVERIFY(rig.content->newItemButton()->isVisible());

        // The same item, once trashed and viewed in the Trash section, is again the only row, so
        // index(0) is the trashed login.
        rig.services->vault().moveToTrash(login.id);
        rig.services->navigation().setSidebarSelection(SidebarSelection::section(SidebarSection::trash));
        QTRY_COMPARE(rig.content->listModel().rowCount(), 1);
        menu = list->contextMenuFor(rig.content->listModel().index(0));
        QCOMPARE(texts(*menu), (QStringList{"Restore", "Delete Permanently"}));
        QVERIFY(!rig.content->newItemButton()->isVisible());

        // Delete Permanently asks first, for exactly this item.
        menu->actions().at(1)->trigger();
        QCOMPARE(rig.services->actions().pendingPurge().size(), std::size_t(1));
        QCOMPARE(rig.services->actions().pendingPurge().front().id, login.id);
    }

    void droppedFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<std::optional<SecretKind>>("kind");

        // The .env file wins although it is listed second; the expected form title is the folder
        // "payments", not a file name.
        QTest::newRow("a code list, then an env file: the env file")
            << QStringList{"notes.txt", ".env.local"} << true << std::optional(SecretKind::envSet);
        // The extension check ignores case, and the title comes from the file name without its
        // extension ("codes").
        QTest::newRow("a code list in capitals") << QStringList{"codes.TXT"} << true
                                                 << std::optional(SecretKind::recoveryCodes);
        QTest::newRow("anything else is refused") << QStringList{"readme.md"} << false << std::optional<SecretKind>();
    }

    void droppedFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, accepted);
        QFETCH(std::optional<SecretKind>, kind);

        MainWindowRig rig;
        rig.unlock();
        QDir folder(rig.dir.path());
        QVERIFY(folder.mkdir(QStringLiteral("payments")));
        QList<QUrl> urls;
        for (const QString& name : files) {
            // All files go into a "payments" subfolder; names starting with ".env" get a KEY=value
            // line, the others four code lines.
            const QString path = folder.filePath(QStringLiteral("payments/") + name);
            const QByteArray text = name.startsWith(u".env") ? QByteArray("STRIPE_KEY=sk_live_1\n")
                                                              : QByteArray("aaaa-1111\nbbbb-2222\ncccc-3333\ndddd-4444\n");
            QVERIFY(writeText(path, text));
            urls << QUrl::fromLocalFile(path);
        }

        // Acceptance and the opened form must agree: a refused drop leaves no form behind.
        QCOMPARE(rig.content->dropFiles(urls), accepted);
        ItemFormModel* form = rig.services->actions().form();
        QCOMPARE(form != nullptr, accepted);
        if (form) {
            QCOMPARE(form->kind(), kind);
            // An env set is titled after its folder, while the code list is titled "codes", after
            // codes.TXT.
            QCOMPARE(form->title(), kind == SecretKind::envSet ? QStringLiteral("payments") : QStringLiteral("codes"));
        }
    }

    void deletionConfirmationNamesOneItemOrCountsSeveral_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("question");

        // One item is named in quotes; several are counted instead, as in "Delete 3 items
        // permanently?".
        QTest::newRow("one") << QStringList{"Payments"} << "Delete “Payments” permanently?";
        QTest::newRow("three") << QStringList{"A", "B", "C"} << "Delete 3 items permanently?";
    }

    void deletionConfirmationNamesOneItemOrCountsSeveral()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, question);

        MainWindowRig rig;
        rig.unlock();
        std::vector<SecretItem> items;
        for (const QString& title : titles) {
            items.push_back(rig.create(title.toStdString()));
        }
        ItemActions& actions = rig.services->actions();
        // The whole vector goes in one request, so a single alert covers every title.
        actions.requestPurge(items);

        QMessageBox* box = openAlert(rig.content.get());
        QVERIFY(box);
        QCOMPARE(box->text(), question);
        QCOMPARE(box->informativeText(), QStringLiteral("Secrets and history cannot be recovered."));
        // Window-modal, so the alert blocks only the main window rather than the whole
        // application.
        QVERIFY(box->windowModality() == Qt::WindowModal);
        QPushButton* destroy = nullptr;
        // Looks the destructive button up by role instead of by position; if several had that
        // role, the last one would be kept.
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                destroy = qobject_cast<QPushButton*>(button);
            }
        }
        QVERIFY(destroy);
        QCOMPARE(destroy->text(), QStringLiteral("Delete Permanently"));

        // Cancelling deletes nothing and forgets the request.
        box->button(QMessageBox::Cancel)->click();
        QVERIFY(actions.pendingPurge().empty());
        // The first item can still be fetched, so cancelling removed nothing from the vault.
        QVERIFY(rig.services->items().fetch(items.front().id));
    }

    void anErrorIsShownUntilDismissed()
    {
        MainWindowRig rig;
        // Set while the vault is still locked: the error alert does not wait for an unlock.
        rig.services->actions().setLastError(QStringLiteral("The disk is full."));
        QMessageBox* box = openAlert(rig.content.get());
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Something went wrong"));
        QCOMPARE(box->informativeText(), QStringLiteral("The disk is full."));
        // Clicking the alert's first button dismisses it, and dismissing must also clear the
        // stored error.
        box->buttons().front()->click();
        QCOMPARE(rig.services->actions().lastError(), QString());
    }

    void statusBarCountsDownToTheAutoLock_data()
    {
        QTest::addColumn<int>("timeoutSeconds");
        QTest::addColumn<std::optional<double>>("idleSeconds");
        QTest::addColumn<QString>("text");

        // 300 s timeout minus 60 s idle leaves 240 s, shown as 4:00.
        QTest::newRow("5 minutes, idle for 60 s") << 300 << std::optional(60.0) << "Auto-lock in 4:00";
        // 60 − 75.5 is below zero and is shown as 0:00 rather than a negative time.
        QTest::newRow("idle past the timeout") << 60 << std::optional(75.5) << "Auto-lock in 0:00";
        // A timeout of 0 means never, so no countdown text is shown.
        QTest::newRow("never") << 0 << std::optional(60.0) << "";
        // Without a known idle time the countdown can't be computed, and the text stays empty.
        QTest::newRow("idle time unknown") << 300 << std::optional<double>() << "";
    }

    void statusBarCountsDownToTheAutoLock()
    {
        QFETCH(int, timeoutSeconds);
        QFETCH(std::optional<double>, idleSeconds);
        QFETCH(QString, text);

        MainWindowRig rig;
        AutoLockPolicy policy = rig.services->preferences().autoLock();
        // Converts the row's raw seconds into the policy's timeout; the optional is dereferenced
        // directly, and the rows supply only 300, 60 and 0.
        policy.idleTimeout = *AutoLockPolicy::idleTimeoutFromRaw(timeoutSeconds);
        rig.services->preferences().setAutoLock(policy);
        // Written through the state shared with the rig's idle source, so the status bar reads
        // this value.
        rig.idle->seconds = idleSeconds;
        // Refreshed by hand so the text is recomputed now instead of on its own schedule.
        rig.content->statusBar()->refresh();
        QCOMPARE(rig.content->statusBar()->autoLockText(), text);
    }

    void lockingClosesSheetsAndShowsTheLockScreen()
    {
        MainWindowRig rig;
        rig.unlock();
        rig.services->actions().requestPurge(rig.create("Payments"));
        // A confirmation alert is open before the lock, so the checks below show that locking
        // closes it.
        QVERIFY(openAlert(rig.content.get()));

        rig.services->session().lock();
        QVERIFY(rig.content->showsLockScreen());
        QVERIFY(!openAlert(rig.content.get()));
        // Locking also drops the pending purge, so a later unlock can't bring back the old
        // confirmation.
        QVERIFY(rig.services->actions().pendingPurge().empty());
        QVERIFY(!rig.content->lockScreen()->lockedSinceText().isEmpty());
    }

    // New Item (Ctrl+N) behind the lock screen: the form waits for the
    // vault to open, never covers the lock screen.
    void aFormAskedForWhileLockedShowsOnlyOnceUnlocked()
    {
        MainWindowRig rig;
        int shown = 0;
        // Counts the dialogs the content builds and returns a plain dialog parented to it, so no
        // real item form is needed.
        rig.content->setFormDialogFactory([&shown](ItemFormModel&, QWidget* parent) -> QDialog* {
            ++shown;
            return new QDialog(parent);
        });
        // Asked for while locked: no dialog yet, and exactly one once the unlock finishes.
        rig.services->actions().newItem();
        QCOMPARE(shown, 0);
        rig.unlock();
        QCOMPARE(shown, 1);
    }

    void listSelectionFollowsTheNavigationAndSurvivesAnUnrelatedEdit()
    {
        MainWindowRig rig;
        rig.unlock();
        const SecretItem a = rig.create("Alpha");
        const SecretItem b = rig.create("Bravo");
        SecretItem c = rig.create("Charlie");
        QTRY_COMPARE(rig.content->listModel().rowCount(), 3);
        QListView* view = rig.content->itemList()->listView();
        AppNavigationState& navigation = rig.services->navigation();
        // Sorted so the comparison doesn't depend on the order in which the view reports selected
        // rows.
        const auto selectedTitles = [view] {
            QStringList titles;
            for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
                titles << index.data().toString();
            }
            titles.sort();
            return titles;
        };

        // Navigation to view: setting the ids must select the matching row.
        navigation.setSelectedItemIds({QString::fromStdString(b.id)});
        QCOMPARE(selectedTitles(), QStringList{"Bravo"});

        // Renamed so that it sorts first: the rows move, the selection stays.
        c.title = "Aardvark";
        // Only the title changes; once "Aardvark" sorts first, every row index shifts by one.
        rig.services->vault().updateMetadata(c, {});
        // Waits until the list has reordered, so the selection check runs after the move.
        QTRY_COMPARE(rig.content->listModel().index(0).data().toString(), QStringLiteral("Aardvark"));
        QCOMPARE(selectedTitles(), QStringList{"Bravo"});
        QCOMPARE(navigation.selectedItemIds(), QSet<QString>{QString::fromStdString(b.id)});

        // The user's selection goes to the navigation.
        QItemSelection both;
        for (const SecretItem* item : {&a, &b}) {
            // Rows are found by id rather than position, since the rename moved them.
            const QModelIndex index = rig.content->listModel().indexOf(QString::fromStdString(item->id));
            both.select(index, index);
        }
        // ClearAndSelect replaces the view's selection, and navigation must then hold exactly both
        // ids.
        view->selectionModel()->select(both, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(navigation.selectedItemIds(),
                 (QSet<QString>{QString::fromStdString(a.id), QString::fromStdString(b.id)}));
    }

    void rowsDroppedOnAProjectMoveThere()
    {
        MainWindowRig rig;
        rig.unlock();
        // The project is created first; its sidebar row may only appear later, hence the polled
        // check below.
        const Project project = rig.services->projects().findOrCreate("Checkout");
        const SecretItem a = rig.create("Alpha");
        const SecretItem b = rig.create("Bravo");
        QTRY_COMPARE(rig.content->listModel().rowCount(), 2);
        SidebarListModel* sidebar = rig.content->sidebar()->listModel();
        QTRY_VERIFY(sidebar->indexOf(SidebarSelection::project(project.id)).isValid());

        ItemListModel& list = rig.content->listModel();
        // The model returns a new QMimeData, owned here; it carries both rows' ids in the list's
        // own format.
        const std::unique_ptr<QMimeData> dragged(list.mimeData({list.index(0), list.index(1)}));
        QVERIFY(dragged->hasFormat(QString::fromLatin1(ItemListModel::itemIdsMimeType)));
        const QModelIndex kindRow = sidebar->indexOf(SidebarSelection::kind(SecretKind::apiKey));
        // Row and column −1 mean a drop onto the row itself; kind rows refuse moved items.
        QVERIFY(!sidebar->canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, kindRow));
        const QModelIndex projectRow = sidebar->indexOf(SidebarSelection::project(project.id));
        QVERIFY(sidebar->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, projectRow));

        // The move runs on the background tasks, so they are drained before the items are read
        // back.
        rig.services->tasks().waitForDone();
        for (const SecretItem& item : {a, b}) {
            QCOMPARE(rig.services->items().fetch(item.id)->projectId, std::optional(project.id));
        }
    }

    // A project without a colour has its folder drawn in the secondary
    // colour of the palette it is drawn with, so it stays readable after a
    // switch from the light theme to the dark one.
    void aProjectsFolderFollowsThePaletteItIsDrawnWith()
    {
        MainWindowRig rig;
        rig.unlock();
        const Project project = rig.services->projects().findOrCreate("Checkout");
        SidebarView* view = rig.content->sidebar();
        QTRY_VERIFY(view->listModel()->indexOf(SidebarSelection::project(project.id)).isValid());
        const QModelIndex row = view->listModel()->indexOf(SidebarSelection::project(project.id));

        // The same delegate is painted once with the light palette and once with the dark one.
        for (const QPalette& palette : {AppTheme::lightPalette(), AppTheme::darkPalette()}) {
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.palette = palette;
            option.state = QStyle::State_Enabled;
            // The row is painted at the origin in a rectangle of the delegate's own size hint.
            option.rect = QRect(QPoint(0, 0), view->itemDelegate()->sizeHint(option, row));
            QImage image(option.rect.size(), QImage::Format_ARGB32);
            // Filled with the palette's window colour first, so only what the delegate paints can
            // carry the secondary colour.
            image.fill(palette.color(QPalette::Window));
            {
                QPainter painter(&image);
                view->itemDelegate()->paint(&painter, option, row);
            }
            // The symbol's fully covered pixels carry the colour itself.
            const QRgb secondary = color(NamedColor::secondary, palette).rgb();
            bool found = false;
            for (int y = 0; y < image.height() && !found; ++y) {
                // Only the left quarter of the row is searched, and RGB_MASK drops alpha so only
                // the colour must match.
                for (int x = 0; x < image.width() / 4 && !found; ++x) {
                    found = (image.pixel(x, y) & RGB_MASK) == (secondary & RGB_MASK);
                }
            }
            // The failure message names the window colour, which tells whether the light or the
            // dark pass failed.
            QVERIFY2(found, qPrintable(palette.color(QPalette::Window).name()));
        }
    }

    void selectingSettingsSwapsTheColumns()
    {
        MainWindowRig rig;
        rig.unlock();
        // Settings replaces the item list column, and the New Item button is hidden with it.
        rig.services->navigation().setSidebarSelection(SidebarSelection::section(SidebarSection::settings));
        QVERIFY(!rig.content->showsItemList());
        QVERIFY(!rig.content->newItemButton()->isVisible());
    }
};

QTEST_MAIN(MainContentTest)
#include "MainContentTest.moc"
