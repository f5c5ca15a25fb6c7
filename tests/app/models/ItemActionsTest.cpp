#include "models/ItemModelsTestSupport.h"

#include "TestFiles.h"
#include "doubles/ScriptedFileDialogs.h"
#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "models/ItemFormModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

namespace {

struct ActionsRig : ItemActionsRig
{
    QTemporaryDir folder;

    QString clipboardText() const { return QString::fromStdString(systemClipboard.content); }

    void select(std::initializer_list<SecretItem> selected)
    {
        QSet<QString> ids;
        for (const SecretItem& item : selected) {
            ids << QString::fromStdString(item.id);
        }
        navigation.setSelectedItemIds(ids);
    }

    QStringList usedPositions(const SecretItem& item)
    {
        QStringList out;
        for (const auto& [position, date] : stored(item).usedRecoveryCodes()) {
            out << QString::number(position) + u':' + QString::fromStdString(formatLocalDate(date));
        }
        return out;
    }

    QString path(const QString& name) const { return folder.filePath(name); }
};

} // namespace

class ItemActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void formsOpenAndReplaceEachOther()
    {
        ActionsRig rig;
        QSignalSpy changed(&rig.actions, &ItemActions::formChanged);
        rig.actions.newItem();
        QPointer<ItemFormModel> first = rig.actions.form();
        QVERIFY(first && !first->kind() && !first->isEditing());
        rig.actions.newItem(SecretKind::login);
        QCOMPARE(rig.actions.form()->kind(), std::optional(SecretKind::login));
        QCOMPARE(rig.actions.form()->expiryPreset(), ItemFormModel::ExpiryPreset::days180);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first); // the replaced form is gone
        rig.actions.closeForm();
        QVERIFY(!rig.actions.form());
        QCOMPARE(changed.count(), 3);
    }

    // The clipboard's text opens a form of the kind recognised in it.
    void newItemFromClipboard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // -1: none recognised
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");

        QTest::newRow("a Stripe test key") << "  sk_test_4eC39HqLyjWDarjtT1zdp7dc\n" << int(SecretKind::apiKey)
                                           << "key" << "sk_test_4eC39HqLyjWDarjtT1zdp7dc";
        QTest::newRow("a private key")
            << "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXk\n-----END OPENSSH PRIVATE KEY-----\n"
            << int(SecretKind::sshKey) << "privateKey"
            << "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXk\n-----END OPENSSH PRIVATE KEY-----";
        QTest::newRow("an .env text") << "A=1\nB=2" << int(SecretKind::envSet) << "envText" << "A=1\nB=2";
        QTest::newRow("prose") << "hello there" << -1 << "" << "";
        QTest::newRow("an empty clipboard") << "" << -1 << "" << "";
    }

    void newItemFromClipboard()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);

        ActionsRig rig;
        rig.plainClipboard = text;
        rig.actions.newItemFromClipboard();
        ItemFormModel* form = rig.actions.form();
        QVERIFY(form);
        QCOMPARE(form->kind(), kind < 0 ? std::nullopt : std::optional(SecretKind(kind)));
        if (field == u"envText") {
            QCOMPARE(form->envText(), value);
        } else if (!field.isEmpty()) {
            QCOMPARE(form->value(field), value);
        }
    }

    // Dropped files: a .env file opens an environment set titled after its
    // folder, a code list a recovery-code form; a file over 1 MiB or not
    // UTF-8 is refused with a message; an unreadable one opens nothing.
    void droppedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");

        const QByteArray codes = "GitHub recovery codes\naaaa-1111\nbbbb-2222\ncccc-3333\ndddd-4444\n";
        QTest::newRow(".env from a project folder") << ".env" << QByteArray("A=1\nB=2\n") << true << "payments"
                                                    << "";
        QTest::newRow("prod.env") << "prod.env" << QByteArray("A=1\n") << true << "payments" << "";
        QTest::newRow("a code list") << "github-codes.TXT" << codes << true << "github-codes" << "";
        QTest::newRow("a text that is no code list") << "notes.txt" << QByteArray("Dear diary\n") << false << ""
                                                     << "";
        QTest::newRow("exactly 1 MiB") << ".env" << QByteArray("A=1\n").repeated(256 * 1024) << true
                                       << "payments" << "";
        QTest::newRow("over 1 MiB") << ".env" << QByteArray("A=1\n").repeated(256 * 1024) + "B" << false << ""
                                    << "“.env” is larger than 1 MiB, so it was not opened.";
        QTest::newRow("not UTF-8") << "codes.txt" << codes + "\xff\xfe" << false << ""
                                   << "“codes.txt” is not UTF-8 text, so it was not opened.";
        QTest::newRow("unreadable") << "missing.env" << QByteArray() << false << "" << "";
    }

    void droppedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, accepted);
        QFETCH(QString, title);
        QFETCH(QString, error);

        ActionsRig rig;
        QVERIFY(QDir(rig.folder.path()).mkdir(QStringLiteral("payments")));
        const QString path = rig.path(QStringLiteral("payments/") + name);
        if (name != u"missing.env") {
            QVERIFY(writeBytes(path, content));
        }
        const bool codeList = name.endsWith(u".txt", Qt::CaseInsensitive);
        if (codeList) {
            QCOMPARE(rig.actions.newRecoveryCodes(path), accepted);
        } else {
            rig.actions.newEnvSet(path);
        }
        QCOMPARE(rig.actions.form() != nullptr, accepted);
        QCOMPARE(rig.actions.lastError(), error);
        if (accepted) {
            ItemFormModel* form = rig.actions.form();
            QCOMPARE(form->title(), title);
            if (codeList) {
                QCOMPARE(form->kind(), std::optional(SecretKind::recoveryCodes));
                QCOMPARE(form->parsedCodes().size(), std::size_t(4));
            } else {
                QCOMPARE(form->kind(), std::optional(SecretKind::envSet));
                QCOMPARE(form->envText(), QString::fromUtf8(content));
            }
        }
    }

    // Every command that reveals or seals: a dismissed prompt shows
    // nothing, another failure sets lastError; neither copies anything.
    void failuresAndCancellation_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("dismissed");

        for (const char* command : {"copy", "copyNextCode", "rotate", "exportEnv", "exportCodes"}) {
            QTest::addRow("%s, prompt dismissed", command) << QString::fromLatin1(command) << true;
            QTest::addRow("%s, failure", command) << QString::fromLatin1(command) << false;
        }
    }

    void failuresAndCancellation()
    {
        QFETCH(QString, command);
        QFETCH(bool, dismissed);

        ActionsRig rig;
        const SecretItem login = rig.create("Mail", SecretKind::login, {{"password", "secret"}});
        const SecretItem env = rig.create("Web", SecretKind::envSet, {{"env.A", "1"}});
        const SecretItem codes = rig.codeList(4, 4, {});
        rig.dialogs.saveLocation = rig.path(QStringLiteral("export"));
        rig.fixture.sealer->resetCounts();
        rig.fixture.sealer->failByDismissal = dismissed;
        rig.fixture.sealer->failOpenAt = 1;
        rig.fixture.sealer->failSealAt = 1;
        const auto before = dumpTables(rig.fixture.database);

        if (command == u"copy") {
            rig.actions.copy(login, "password", 0);
        } else if (command == u"copyNextCode") {
            rig.actions.copyPrimary(codes);
        } else if (command == u"rotate") {
            rig.actions.rotate(login, "password", QStringLiteral("new"));
        } else if (command == u"exportEnv") {
            rig.actions.exportEnvFile(env);
        } else {
            rig.actions.exportRecoveryCodes(codes);
        }
        rig.settle();

        QCOMPARE(rig.actions.lastError().isEmpty(), dismissed);
        if (!dismissed) {
            QVERIFY(rig.actions.lastError().contains(QStringLiteral("refused by the test")));
        }
        QVERIFY(rig.systemClipboard.content.empty());
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("export"))));
        QCOMPARE(dumpTables(rig.fixture.database), before);
    }

    void copyPutsTheValueOnTheClipboard()
    {
        ActionsRig rig;
        const SecretItem key = rig.create("Stripe", SecretKind::apiKey, {{"key", "sk_live_1"}, {"notes", "n"}});
        rig.vault.rotate(key.id, "key", SecretBytes::fromText("sk_live_2"));
        rig.actions.copy(key, "key", 1);
        rig.settle();
        QCOMPARE(rig.clipboardText(), QStringLiteral("sk_live_1"));
        QVERIFY(rig.systemClipboard.markedSecret);
        QCOMPARE(rig.clipboard.remainingSeconds(), 30);

        rig.select({key});
        rig.actions.copyPrimaryOfSelection();
        rig.settle();
        QCOMPARE(rig.clipboardText(), QStringLiteral("sk_live_2"));
        QVERIFY(rig.stored(key).lastUsedAt);

        // A copy whose reveal comes back after the vault locked is dropped.
        rig.systemClipboard.foreignCopy("theirs");
        std::promise<void> gate = rig.holdWork();
        rig.actions.copy(key, "notes", 0);
        rig.actions.dropCopiesInFlight();
        gate.set_value();
        rig.settle();
        QCOMPARE(rig.clipboardText(), QStringLiteral("theirs"));
    }

    // Copying one code copies its line and marks its position used (a code
    // used before keeps its first date); no free code, or a position past
    // the stored count, says so and touches nothing.
    void copyRecoveryCode_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("used"); // used on the first day
        QTest::addColumn<int>("index");       // 0: the next unused
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QStringList>("marks"); // position:first|today
        QTest::addColumn<QString>("error");

        QTest::newRow("next unused after 1 and 2") << 5 << 5 << QList<int>{1, 2} << 0 << "code-1003"
                                                   << QStringList{"1:first", "2:first", "3:today"} << "";
        QTest::newRow("every code used") << 5 << 5 << QList<int>{1, 2, 3, 4, 5} << 0 << ""
                                         << QStringList{"1:first", "2:first", "3:first", "4:first", "5:first"}
                                         << "No unused codes left.";
        QTest::newRow("a stored count of 0") << 3 << 0 << QList<int>{} << 0 << "" << QStringList{}
                                             << "No unused codes left.";
        QTest::newRow("code 4 again keeps its date") << 5 << 5 << QList<int>{4} << 4 << "code-1004"
                                                     << QStringList{"4:first"} << "";
        QTest::newRow("a position past the count") << 5 << 5 << QList<int>{} << 6 << "" << QStringList{}
                                                   << "No unused codes left.";
        QTest::newRow("a position past the stored lines") << 3 << 5 << QList<int>{1, 2, 3} << 0 << ""
                                                          << QStringList{"1:first", "2:first", "3:first"} << "";
    }

    void copyRecoveryCode()
    {
        QFETCH(int, lines);
        QFETCH(int, count);
        QFETCH(QList<int>, used);
        QFETCH(int, index);
        QFETCH(QString, copied);
        QFETCH(QStringList, marks);
        QFETCH(QString, error);

        ActionsRig rig;
        const Timestamp firstDay = rig.fixture.clock.now();
        std::map<std::int64_t, Timestamp> usedMap;
        for (int position : used) {
            usedMap[position] = firstDay;
        }
        const SecretItem item = rig.codeList(lines, count, usedMap);
        rig.fixture.clock.advance(24h * 2);
        rig.fixture.sealer->resetCounts();

        rig.actions.copyRecoveryCode(item, index == 0 ? std::nullopt : std::optional<std::int64_t>(index));
        rig.settle();
        QCOMPARE(rig.clipboardText(), copied);
        QCOMPARE(rig.actions.lastError(), error);
        QStringList expected;
        for (const QString& mark : marks) {
            expected << mark.section(u':', 0, 0) + u':'
                            + QString::fromStdString(formatLocalDate(mark.endsWith(u"first") ? firstDay
                                                                                            : rig.fixture.clock.now()));
        }
        QCOMPARE(rig.usedPositions(item), expected);
        if (!error.isEmpty()) {
            QCOMPARE(rig.fixture.sealer->opens.load(), 0);
        }
    }

    void recoveryCodesOfATrashedItemAreNotCopied()
    {
        ActionsRig rig;
        const SecretItem item = rig.codeList(4, 4, {});
        rig.vault.moveToTrash(item.id);
        rig.actions.copyRecoveryCode(item);
        rig.settle();
        QVERIFY(rig.systemClipboard.content.empty());
        QVERIFY(rig.actions.lastError().isEmpty());
    }

    // Marking reveals nothing; unmarking forgets the date.
    void markingCodes()
    {
        ActionsRig rig;
        const SecretItem item = rig.codeList(4, 4, {});
        rig.fixture.sealer->resetCounts();
        rig.actions.setRecoveryCode(item, 2, true);
        rig.settle();
        const QString today = QString::fromStdString(formatLocalDate(rig.fixture.clock.now()));
        QCOMPARE(rig.usedPositions(item), QStringList{"2:" + today});
        rig.fixture.clock.advance(24h * 3);
        rig.actions.setRecoveryCode(item, 2, true);
        rig.actions.setRecoveryCode(item, 3, true);
        rig.actions.setRecoveryCode(item, 3, false);
        rig.settle();
        QCOMPARE(rig.usedPositions(item), QStringList{"2:" + today});
        QCOMPARE(rig.fixture.sealer->opens.load(), 0);
    }

    // Plain copies carry no secret mark and start no countdown.
    void plainCopies()
    {
        ActionsRig rig;
        SecretItem login = rig.create("Mail", SecretKind::login, {{"password", "p"}});
        login.username = "me@example.com";
        login.url = "https://mail.example.com";
        rig.vault.updateMetadata(login, {});
        rig.select({login});

        rig.actions.copyUsernameOfSelection();
        QCOMPARE(rig.plainClipboard, QStringLiteral("me@example.com"));
        rig.actions.copyURLOfSelection();
        QCOMPARE(rig.plainClipboard, QStringLiteral("https://mail.example.com"));
        rig.actions.copyMetadata(QString());
        QCOMPARE(rig.plainClipboard, QStringLiteral("https://mail.example.com"));
        QVERIFY(!rig.clipboard.isCountingDown());
    }

    // The new expiry counts from the command, not from when the vault gets
    // to it; a kind without a time-to-live ends with none.
    void rotateComputesExpiryFirst_data()
    {
        QTest::addColumn<SecretKind>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("days"); // -1: no expiry

        QTest::newRow("API key: 90 days") << SecretKind::apiKey << "key" << 90;
        QTest::newRow("secure note: none") << SecretKind::secureNote << "body" << -1;
    }

    void rotateComputesExpiryFirst()
    {
        QFETCH(SecretKind, kind);
        QFETCH(QString, field);
        QFETCH(int, days);

        ActionsRig rig;
        SecretItem item = rig.create("Item", kind, {{field.toStdString(), "old"}});
        item.expiresAt = rig.fixture.clock.now() + 24h;
        rig.vault.updateMetadata(item, {});
        const Timestamp commanded = rig.fixture.clock.now();

        std::promise<void> gate = rig.holdWork(); // the prompt keeps the vault waiting
        rig.actions.rotate(item, field.toStdString(), QStringLiteral("new"));
        rig.fixture.clock.advance(24h * 5);
        gate.set_value();
        rig.settle();

        QCOMPARE(rig.reveal(item, field.toStdString()), std::string("new"));
        QCOMPARE(rig.reveal(item, field.toStdString(), 1), std::string("old"));
        const ExpiryPolicy fixed{{{kind, days}}};
        QCOMPARE(rig.stored(item).expiresAt, days < 0 ? std::nullopt : fixed.expiryDate(kind, commanded));
    }

    void markRotatedChangesOnlyTheExpiry()
    {
        ActionsRig rig;
        const SecretItem item = rig.create("Item", SecretKind::login, {{"password", "same"}});
        rig.actions.markRotated(item);
        rig.settle();
        QCOMPARE(rig.stored(item).expiresAt, rig.policy.expiryDate(SecretKind::login, rig.fixture.clock.now()));
        QCOMPARE(rig.sealedRows(item), QStringList{"password:0"});
        QCOMPARE(rig.reveal(item, "password"), std::string("same"));

        QSignalSpy rotating(&rig.actions, &ItemActions::rotatingChanged);
        rig.actions.beginRotate(item, "password");
        QCOMPARE(rig.actions.rotating()->field.key, std::string_view("password"));
        rig.actions.beginRotate(item, "password");
        rig.actions.clearRotating();
        QVERIFY(!rig.actions.rotating());
        QCOMPARE(rotating.count(), 2);
    }

    // The Delete key trashes outside the trash (deselecting at once) and
    // asks for confirmation inside it; confirming deletes for good.
    void trashAndPurge()
    {
        ActionsRig rig;
        const SecretItem a = rig.create("Alpha", SecretKind::secureNote, {{"body", "a"}});
        const SecretItem b = rig.create("Beta", SecretKind::secureNote, {{"body", "b"}});
        const SecretItem c = rig.create("Gamma", SecretKind::secureNote, {{"body", "c"}});

        rig.select({a, b});
        rig.actions.trashOrPurgeSelection();
        QVERIFY(rig.navigation.selectedItemIds().isEmpty()); // before the vault work ran
        rig.settle();
        QVERIFY(rig.stored(a).deletedAt && rig.stored(b).deletedAt && !rig.stored(c).deletedAt);
        QVERIFY(rig.actions.pendingPurge().empty());

        rig.navigation.setSidebarSelection(SidebarSelection::section(SidebarSection::trash));
        rig.select({b, a});
        rig.actions.trashOrPurgeSelection();
        rig.settle();
        QCOMPARE(rig.actions.pendingPurge().size(), std::size_t(2));
        QCOMPARE(rig.actions.pendingPurge()[0].title, std::string("Alpha"));
        QCOMPARE(rig.actions.pendingPurge()[1].title, std::string("Beta"));
        QVERIFY(rig.stored(a).deletedAt); // nothing deleted before confirmation

        rig.actions.cancelPendingPurge();
        QVERIFY(rig.actions.pendingPurge().empty());
        rig.actions.restore(a);
        rig.actions.requestPurge(b);
        QCOMPARE(rig.actions.pendingPurge().size(), std::size_t(1));
        rig.actions.confirmPendingPurge();
        QVERIFY(rig.actions.pendingPurge().empty());
        QCOMPARE(rig.navigation.selectedItemIds(), QSet<QString>{QString::fromStdString(a.id)});
        rig.settle();
        QVERIFY(!rig.items.fetch(b.id));
        QVERIFY(!rig.stored(a).deletedAt);
    }

    void toggleFavorite()
    {
        ActionsRig rig;
        const SecretItem item = rig.create("Item", SecretKind::secureNote, {{"body", "a"}});
        rig.actions.toggleFavorite(item);
        QVERIFY(rig.stored(item).favorite);
        rig.actions.toggleFavorite(rig.stored(item));
        QVERIFY(!rig.stored(item).favorite);
    }

    // Editing loads the values of an environment set; replacing codes
    // loads nothing.
    void editForms()
    {
        ActionsRig rig;
        const SecretItem env = rig.create("Web", SecretKind::envSet, {{"env.A", "1"}});
        const SecretItem codes = rig.codeList(4, 4, {});
        rig.select({env});
        rig.actions.editSelection();
        rig.settle();
        QVERIFY(rig.actions.form()->isEditing());
        QCOMPARE(rig.actions.form()->envText(), QStringLiteral("A=1"));

        rig.fixture.sealer->resetCounts();
        rig.actions.replaceCodes(codes);
        rig.settle();
        QVERIFY(rig.actions.form()->replacingCodes());
        QVERIFY(rig.actions.form()->value(QStringLiteral("codes")).isEmpty());
        QCOMPARE(rig.fixture.sealer->opens.load(), 0);
    }

    // Plain exports: sorted variables / the codes with their marks, written
    // owner-only; a cancelled chooser writes nothing.
    void exports()
    {
        ActionsRig rig;
        const SecretItem env = rig.create("Web", SecretKind::envSet, {{"env.B", "2"}});
        rig.fixture.clock.advance(1min);
        rig.vault.setSecret(env.id, "env.A", SecretBytes::fromText("1 #not a comment"));
        const SecretItem codes = rig.codeList(3, 3, {{2, rig.fixture.clock.now()}});

        rig.dialogs.saveLocation = rig.path(QStringLiteral(".env"));
        rig.actions.exportEnvFile(env);
        rig.settle();
        QCOMPARE(rig.dialogs.proposedNames.last(), QStringLiteral(".env"));
        QVERIFY(rig.dialogs.hiddenShown.last());
        QCOMPARE(readBytes(*rig.dialogs.saveLocation), QByteArray("A=\"1 #not a comment\"\nB=2"));
        QCOMPARE(modeOf(*rig.dialogs.saveLocation), 0600u);

        rig.dialogs.saveLocation = rig.path(QStringLiteral("codes.txt"));
        rig.actions.exportRecoveryCodes(codes);
        rig.settle();
        QCOMPARE(rig.dialogs.proposedNames.last(), QStringLiteral("GitHub.txt"));
        QVERIFY(!rig.dialogs.hiddenShown.last());
        QCOMPARE(readBytes(*rig.dialogs.saveLocation), QByteArray("code-1001\n[x] code-1002\ncode-1003\n"));
        QCOMPARE(modeOf(*rig.dialogs.saveLocation), 0600u);

        rig.dialogs.saveLocation.reset();
        rig.fixture.sealer->resetCounts();
        rig.actions.exportEnvFile(env);
        rig.settle();
        QCOMPARE(rig.fixture.sealer->opens.load(), 0);
        QVERIFY(rig.actions.lastError().isEmpty());
    }

    // An export that fails part-way leaves an earlier file at that path as
    // it was, and no temporary file beside it.
    void failedExportLeavesEarlierFile()
    {
        ActionsRig rig;
        const SecretItem env = rig.create("Web", SecretKind::envSet, {{"env.A", "1"}, {"env.B", "2"}});
        const QString target = rig.path(QStringLiteral(".env"));
        QVERIFY(writeBytes(target, "EARLIER=1\n"));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                  | QFile::ReadOther));
        rig.dialogs.saveLocation = target;
        rig.fixture.sealer->resetCounts();
        rig.fixture.sealer->failOpenAt = 2;
        rig.actions.exportEnvFile(env);
        rig.settle();
        QVERIFY(!rig.actions.lastError().isEmpty());
        QCOMPARE(readBytes(target), QByteArray("EARLIER=1\n"));
        QCOMPARE(modeOf(target), 0644u);
        QCOMPARE(QDir(rig.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{".env"});
    }
};

QTEST_MAIN(ItemActionsTest)
#include "ItemActionsTest.moc"
