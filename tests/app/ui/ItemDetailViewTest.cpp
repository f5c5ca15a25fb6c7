// The detail pane over the real detail model and item commands (a vault
// with the software sealer): what the Trash takes away, a value revealed,
// shown and hidden without a trace in the widgets, the recovery codes, and
// Return in the rotate sheet.

#include "models/ItemModelsTestSupport.h"

#include "models/ItemDetailModel.h"
#include "ui/ItemDetailView.h"
#include "ui/RecoveryCodesSection.h"
#include "ui/RotateDialog.h"
#include "ui/SecretFieldRow.h"
#include "ui/SecretTextView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

namespace {

// Builds on ItemActionsRig, which provides the vault, fixture clock, tasks, actions, clipboards,
// scripted dialogs and the create, codeList, holdWork, reveal and settle helpers used below.
struct DetailViewRig : ItemActionsRig
{
    // The model is declared before the view so it exists when the view takes a reference to it.
    // The 30 returned here is what revealShowsThenHidesWithoutTrace later finds as "30s" among the
    // widget texts.
    ItemDetailModel model{vault, fixture.database.dbQueue(), tasks, [] { return 30; }, monotonicClock()};
    // Both lambdas capture this, so the view reads the rig's current policy and the fixture
    // clock's current time at each call, not values fixed at construction.
    ItemDetailView view{model, actions, [this] { return policy; }, [this] { return fixture.clock.now(); }};

    void show(const SecretItem& item, bool inTrash = false)
    {
        // The trash flag is set before the model is told which item to show, and settle() then
        // lets the model's posted work finish before any check runs.
        view.setInTrash(inTrash);
        model.show(item.id);
        settle();
    }

    template <typename T = QAbstractButton>
    T* button(const QString& name) const
    {
        // findChild searches all descendants by object name and returns nullptr when none matches,
        // so callers must check the result before using it.
        return view.findChild<T*>(name);
    }

    // The named buttons the pane offers now.
    QStringList shownButtons(const QStringList& names) const
    {
        QStringList shown;
        for (const QString& name : names) {
            // isVisibleTo(&view) is used rather than isVisible(), so the check works even though
            // most tests never show the view as a window. The result keeps the order of names, not
            // the order of widgets in the pane.
            if (const QAbstractButton* found = button(name); found && found->isVisibleTo(&view)) {
                shown << name;
            }
        }
        return shown;
    }

    // Every text the pane's widgets hold or say.
    QStringList widgetTexts() const
    {
        QStringList texts;
        // findChildren is recursive, and accessible names and tooltips are collected alongside
        // shown text, so a secret left in any of them is found. Each widget contributes through
        // the first cast that matches.
        for (const QWidget* widget : view.findChildren<QWidget*>()) {
            texts << widget->accessibleName() << widget->toolTip();
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                texts << label->text();
            } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
                texts << edit->text();
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                texts << button->text();
            } else if (const auto* secret = qobject_cast<const SecretTextView*>(widget)) {
                texts << secret->text();
            }
        }
        return texts;
    }
};

// The full set of button names any item could offer; commandsInAndOutOfTheTrash expects its rows
// listed in this same order because shownButtons keeps it.
const QStringList itemButtons{"favorite", "edit",        "trash",          "restore",      "deletePermanently",
                              "rotate",   "markRotated", "exportEnv",      "copyNextUnused", "replaceCodes",
                              "exportCodes", "copyCode:1", "usedCode:1", "reveal:password:0", "copy:password:0",
                              "reveal:env.TOKEN:0", "copy:env.TOKEN:0", "revealCodes"};

} // namespace

class ItemDetailViewTest : public QObject
{
    Q_OBJECT

private slots:
    void placeholderWithoutItem()
    {
        DetailViewRig rig;
        // With no item selected the pane must show its placeholder widget.
        rig.model.show(std::nullopt);
        rig.settle();
        const auto* placeholder = rig.view.findChild<QWidget*>(QStringLiteral("placeholder"));
        QVERIFY(placeholder && placeholder->isVisibleTo(&rig.view));
    }

    // The Trash keeps reveal and copy of values but takes away everything
    // that changes or exports the item.
    void commandsInAndOutOfTheTrash_data()
    {
        QTest::addColumn<SecretKind>("kind");
        QTest::addColumn<bool>("inTrash");
        QTest::addColumn<QStringList>("buttons");

        // A login outside the Trash offers rotate. The environment set below offers exportEnv but
        // never rotate, and recovery codes offer their own code commands.
        QTest::newRow("login") << SecretKind::login << false
                               << QStringList{"favorite", "edit", "trash", "rotate", "markRotated",
                                              "reveal:password:0", "copy:password:0"};
        QTest::newRow("login in the trash") << SecretKind::login << true
                                            << QStringList{"restore", "deletePermanently", "reveal:password:0",
                                                           "copy:password:0"};
        QTest::newRow("environment set: export, never rotate")
            << SecretKind::envSet << false
            << QStringList{"favorite",  "edit", "trash", "markRotated", "exportEnv", "reveal:env.TOKEN:0",
                           "copy:env.TOKEN:0"};
        QTest::newRow("environment set in the trash")
            << SecretKind::envSet << true
            << QStringList{"restore", "deletePermanently", "reveal:env.TOKEN:0", "copy:env.TOKEN:0"};
        QTest::newRow("recovery codes")
            << SecretKind::recoveryCodes << false
            << QStringList{"favorite",     "edit",        "trash",      "markRotated", "copyNextUnused",
                           "replaceCodes", "exportCodes", "copyCode:1", "usedCode:1",  "revealCodes"};
        // In the Trash only restore, permanent deletion and the code reveal remain; per-code copy
        // and used marks go away with the other commands.
        QTest::newRow("recovery codes in the trash") << SecretKind::recoveryCodes << true
                                                     << QStringList{"restore", "deletePermanently", "revealCodes"};
    }

    void commandsInAndOutOfTheTrash()
    {
        QFETCH(SecretKind, kind);
        QFETCH(bool, inTrash);
        QFETCH(QStringList, buttons);

        DetailViewRig rig;
        SecretItem item;
        if (kind == SecretKind::recoveryCodes) {
            // Recovery codes come from codeList with the same number twice, as in recoveryCodes,
            // and no used marks; the other kinds get a single field named for their kind.
            item = rig.codeList(5, 5, {});
        } else {
            item = rig.create("Item", kind,
                              kind == SecretKind::envSet ? std::map<std::string, std::string>{{"env.TOKEN", "t"}}
                                                         : std::map<std::string, std::string>{{"password", "p"}});
        }
        // Every item in this test gets an expiry ten days after the fixture clock's now, so the
        // expected lists are for items that carry one.
        rig.vault.setExpiry(item.id, rig.fixture.clock.now() + 24h * 10);
        if (inTrash) {
            // The item is moved to the Trash in the vault itself as well as being flagged on the
            // view through show().
            rig.vault.moveToTrash(item.id);
        }
        rig.show(item, inTrash);
        QCOMPARE(rig.shownButtons(itemButtons), buttons);
    }

    // A reveal waits for the vault with its button disabled, shows the value
    // in the revealed box with its countdown, and hiding leaves no trace of
    // it in any widget. Keyboard focus stays on the button through the
    // pane's rebuild (the reveal stamps the item's last use).
    void revealShowsThenHidesWithoutTrace()
    {
        DetailViewRig rig;
        const std::string secret = "hunter2-quillvane";
        const SecretItem item = rig.create("Mail", SecretKind::login, {{"password", secret}});
        rig.view.show();
        // The window must be active for the focus checks later in this test to mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&rig.view));
        rig.show(item);

        auto* reveal = rig.button<QToolButton>(QStringLiteral("reveal:password:0"));
        QVERIFY(reveal);
        QCOMPARE(reveal->accessibleName(), QStringLiteral("Reveal Password"));
        reveal->setFocus();
        // holdWork keeps the vault's work blocked until the promise is fulfilled, so the disabled
        // button can be seen mid-reveal.
        std::promise<void> gate = rig.holdWork();
        reveal->click();
        // Events are let run so the click takes effect while the blocked work is still waiting.
        QCoreApplication::processEvents();
        QVERIFY(!reveal->isEnabled());
        gate.set_value();
        rig.settle();

        auto* row = rig.view.findChild<SecretFieldRow*>();
        QVERIFY(row);
        QCOMPARE(row->shownValue(), QString::fromStdString(secret));
        QVERIFY(rig.widgetTexts().contains(QStringLiteral("30s")));
        // The pane rebuilds after the reveal, so the button is looked up again instead of reusing
        // the earlier pointer.
        reveal = rig.button<QToolButton>(QStringLiteral("reveal:password:0"));
        QVERIFY(reveal->isEnabled());
        QCOMPARE(reveal->accessibleName(), QStringLiteral("Hide Password"));
        QCOMPARE(QApplication::focusWidget(), reveal);

        // Ctrl+C on the revealed value: a secret copy, marked and counting
        // down, never plain text.
        auto* value = row->findChild<SecretTextView*>();
        QVERIFY(value);
        value->setFocus();
        // Ctrl+A selects the whole value before Ctrl+C copies it.
        QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(value, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(rig.systemClipboard.content, secret);
        QVERIFY(rig.systemClipboard.markedSecret);
        QVERIFY(rig.clipboard.isCountingDown());
        // Nothing of the copy may reach the plain clipboard.
        QVERIFY(rig.plainClipboard.isEmpty());

        // Focus goes back to the reveal button before the second click, which hides the value.
        reveal->setFocus();
        reveal->click();
        rig.settle();
        QVERIFY(!rig.model.isRevealed("password", 0));
        for (const QString& text : rig.widgetTexts()) {
            // Each widget text is checked on its own, and a failure prints the text that still
            // holds the secret.
            QVERIFY2(!text.contains(QString::fromStdString(secret)), qPrintable(text));
        }
    }

    // Masked codes follow the stored count, revealed ones the lines; two
    // left warns in orange, none in red with Copy Next Unused disabled.
    void recoveryCodes_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("copyNext");

        // Four codes with one used leave three, so there is no warning. Four with two used leave 4
        // − 2 = 2, the warning case. Two with both used leave none, so Copy Next Unused is
        // disabled.
        QTest::newRow("plenty left") << 4 << QList<int>{1} << QString() << true;
        QTest::newRow("two left") << 4 << QList<int>{1, 3} << QStringLiteral("Only 2 codes left — generate a new set")
                                  << true;
        QTest::newRow("none left") << 2 << QList<int>{1, 2}
                                   << QStringLiteral("No unused codes left — generate a new set") << false;
    }

    void recoveryCodes()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, used);
        QFETCH(QString, warning);
        QFETCH(bool, copyNext);

        DetailViewRig rig;
        std::map<std::int64_t, Timestamp> marks;
        // Each listed position is marked used at the fixture clock's current time.
        for (const int position : used) {
            marks[position] = rig.fixture.clock.now();
        }
        const SecretItem item = rig.codeList(lines, lines, marks);
        rig.show(item);

        const auto* label = rig.view.findChild<QLabel*>(QStringLiteral("codesWarning"));
        // When no warning label exists its text counts as empty, which is what the plenty-left row
        // expects.
        QCOMPARE(label ? label->text() : QString(), warning);
        QCOMPARE(rig.button(QStringLiteral("copyNextUnused"))->isEnabled(), copyNext);
        auto* section = rig.view.findChild<RecoveryCodesSection*>();
        // Before a reveal every code is masked alike, one mask per code line.
        QCOMPARE(section->shownCodes(), QStringList(lines, QStringLiteral("•••• ••••")));

        rig.button(QStringLiteral("revealCodes"))->click();
        rig.settle();
        // The reveal rebuilds the section, so it is found again before its codes are read.
        section = rig.view.findChild<RecoveryCodesSection*>();
        QCOMPARE(section->shownCodes().size(), lines);
        QCOMPARE(section->shownCodes().front(), QStringLiteral("code-1001"));
    }

    // A plain export asks first: Cancel exports nothing, the export button
    // goes on to the save chooser.
    void plainExportAsksFirst()
    {
        DetailViewRig rig;
        const SecretItem item = rig.create("Staging", SecretKind::envSet, {{"env.TOKEN", "t"}});
        rig.show(item);
        // Each call clicks export, takes the last visible message box under the view, checks its
        // question, and presses the button with the given role before letting work settle.
        const auto answer = [&rig](QMessageBox::ButtonRole role) {
            rig.button(QStringLiteral("exportEnv"))->click();
            QMessageBox* box = nullptr;
            for (QMessageBox* each : rig.view.findChildren<QMessageBox*>()) {
                box = each->isVisible() ? each : box;
            }
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Export as a plain .env file?"));
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == role) {
                    button->click();
                }
            }
            rig.settle();
        };
        answer(QMessageBox::RejectRole);
        // The scripted file dialogs recorded no proposed name, so Cancel reached no save chooser.
        QVERIFY(rig.dialogs.proposedNames.isEmpty());
        answer(QMessageBox::DestructiveRole);
        // The destructive-role button goes on to the save chooser, which is offered ".env" as the
        // name.
        QCOMPARE(rig.dialogs.proposedNames, QStringList{QStringLiteral(".env")});
    }

    // Return in the rotate sheet does nothing while the value is empty;
    // with a value it rotates (the old one goes to history) and closes.
    void returnInTheRotateSheet()
    {
        DetailViewRig rig;
        const SecretItem item = rig.create("Mail", SecretKind::login, {{"password", "old"}});
        rig.show(item);
        rig.button(QStringLiteral("rotate"))->click();
        // Events are let run so the sheet opened by the click is shown before it is fetched.
        QCoreApplication::processEvents();
        // A QPointer is used because the sheet may be deleted when it closes; the later checks
        // accept either a null pointer or a hidden sheet.
        QPointer<RotateDialog> sheet = rig.view.rotateDialog();
        QVERIFY(sheet && sheet->isVisible());
        // The explanation names 180 days, the same default the login form shows for its expiry.
        QVERIFY(sheet->findChild<QLabel*>(QStringLiteral("explanation"))->text().contains(QStringLiteral("180 days")));

        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(sheet && sheet->isVisible());
        // Return with an empty value leaves the sheet open and the rotation still in progress.
        QVERIFY(rig.actions.rotating());

        auto* field = sheet->findChild<QLineEdit*>();
        QTest::keyClicks(field, QStringLiteral("new value"));
        QTest::keyClick(field, Qt::Key_Return);
        rig.settle();
        QVERIFY(!sheet || !sheet->isVisible());
        QVERIFY(!rig.actions.rotating());
        QCOMPARE(rig.reveal(item, "password"), std::string("new value"));
        // After rotating, the current value is the new one and the old value is found at history
        // index 1.
        QCOMPARE(rig.reveal(item, "password", 1), std::string("old"));
    }
};

QTEST_MAIN(ItemDetailViewTest)
#include "ItemDetailViewTest.moc"
