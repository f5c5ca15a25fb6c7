#include "models/ItemModelsTestSupport.h"

#include "models/ItemDetailModel.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

namespace {

struct DetailRig : ItemModelsRig
{
    int revealSeconds = 30;
    std::unique_ptr<ItemDetailModel> model = std::make_unique<ItemDetailModel>(
        vault, fixture.database.dbQueue(), tasks, [this] { return revealSeconds; }, monotonicClock());

    void show(const SecretItem& item)
    {
        model->show(item.id);
        settle();
    }

    // Moves the monotonic clock and lets every countdown look at it.
    void pass(std::chrono::milliseconds time)
    {
        monotonicNow += time;
        model->tickCountdowns();
    }

    QString countdownOf(const std::string& field, std::int64_t slot) const
    {
        const std::optional<int> seconds = model->revealCountdown(field, slot);
        return seconds ? QString::number(*seconds) : QStringLiteral("-");
    }
};

QStringList fieldList(const std::vector<std::string>& fields)
{
    QStringList out;
    for (const std::string& field : fields) {
        out << QString::fromStdString(field);
    }
    return out;
}

QStringList historyList(const std::map<std::string, int>& counts)
{
    QStringList out;
    for (const auto& [field, count] : counts) {
        out << QString::fromStdString(field) + u'=' + QString::number(count);
    }
    return out;
}

} // namespace

class ItemDetailModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Template fields in template order, then the others by key; history
    // counts only earlier values.
    void secretFieldsAndHistory_data()
    {
        QTest::addColumn<SecretKind>("kind");
        QTest::addColumn<QStringList>("values"); // field=value, created in this order
        QTest::addColumn<QStringList>("rotated"); // one rotation each
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("history");

        QTest::newRow("login: password before notes, two earlier passwords")
            << SecretKind::login << QStringList{"notes=n", "password=p"} << QStringList{"password", "password"}
            << QStringList{"password", "notes"} << QStringList{"password=2"};
        QTest::newRow("environment set: notes, then the variables by key")
            << SecretKind::envSet << QStringList{"env.B=2", "env.A=1", "notes=n"} << QStringList{}
            << QStringList{"notes", "env.A", "env.B"} << QStringList{};
        QTest::newRow("a field with history only in slot 1 counts 1")
            << SecretKind::apiKey << QStringList{"key=k"} << QStringList{"key"} << QStringList{"key"}
            << QStringList{"key=1"};
        QTest::newRow("no sealed value") << SecretKind::secureNote << QStringList{} << QStringList{}
                                         << QStringList{} << QStringList{};
    }

    void secretFieldsAndHistory()
    {
        QFETCH(SecretKind, kind);
        QFETCH(QStringList, values);
        QFETCH(QStringList, rotated);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, history);

        DetailRig rig;
        std::map<std::string, std::string> sealed;
        for (const QString& value : values) {
            sealed[value.section(u'=', 0, 0).toStdString()] = value.section(u'=', 1).toStdString();
        }
        const SecretItem item = rig.create("Item", kind, sealed);
        for (const QString& field : rotated) {
            rig.vault.rotate(item.id, field.toStdString(), SecretBytes::fromText("next"));
        }
        rig.show(item);
        QVERIFY(rig.model->item());
        QCOMPARE(fieldList(rig.model->secretFields()), fields);
        QCOMPARE(historyList(rig.model->historyCounts()), history);
    }

    void missingItemShowsNothing()
    {
        DetailRig rig;
        rig.model->show(std::string("00000000-0000-0000-0000-000000000000"));
        rig.settle();
        QVERIFY(!rig.model->item());
        QVERIFY(rig.model->secretFields().empty());
    }

    // A write elsewhere refreshes the pane; a revealed value survives it and
    // runs out by its countdown. A purge leaves no item and no fields.
    void followsTheDatabase()
    {
        DetailRig rig;
        const SecretItem item = rig.create("Mail", SecretKind::login, {{"password", "one"}}, {"work"});
        rig.show(item);
        rig.model->toggleReveal("password", 0);
        rig.settle();
        QVERIFY(rig.model->isRevealed("password", 0));

        QSignalSpy history(rig.model.get(), &ItemDetailModel::historyCountsChanged);
        QSignalSpy tags(rig.model.get(), &ItemDetailModel::tagsChanged);
        rig.vault.rotate(item.id, "password", SecretBytes::fromText("two"));
        rig.settle();
        QCOMPARE(history.count(), 1);
        QCOMPARE(tags.count(), 0); // unchanged tags notify nobody
        QCOMPARE(historyList(rig.model->historyCounts()), QStringList{"password=1"});
        QCOMPARE(rig.model->revealedValue("password", 0), QStringLiteral("one"));

        SecretItem renamed = rig.stored(item);
        renamed.title = "Mail (old)";
        rig.vault.updateMetadata(renamed, {"home"});
        rig.settle();
        QCOMPARE(rig.model->item()->title, std::string("Mail (old)"));
        QCOMPARE(rig.model->tags().size(), std::size_t(1));
        QCOMPARE(rig.model->tags().front().name, std::string("home"));
        QVERIFY(rig.model->isRevealed("password", 0));

        rig.vault.purge(item.id);
        rig.settle();
        QVERIFY(!rig.model->item());
        QVERIFY(rig.model->secretFields().empty());
    }

    // Each reveal has its own countdown, with the length the preference
    // had when it was revealed. Script: "+N" passes N seconds; "toggle F:S"
    // reveals or hides; expected countdowns of password:0 and password:2
    // after each step ("-" = hidden).
    void countdowns_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("two independent countdowns")
            << QStringList{"reveal 0 for 3", "+1", "reveal 2 for 5", "+1", "+1", "+1", "+3"}
            << QStringList{"3 -", "2 -", "2 5", "1 4", "- 3", "- 2", "- -"};
        QTest::newRow("toggling hides at once; toggling again asks anew")
            << QStringList{"reveal 0 for 3", "+1", "toggle 0", "reveal 0 for 3", "+2"}
            << QStringList{"3 -", "2 -", "- -", "3 -", "1 -"};
        QTest::newRow("a late tick never lengthens a reveal")
            << QStringList{"reveal 0 for 5", "+0.5", "+3.5", "+1"} << QStringList{"5 -", "5 -", "1 -", "- -"};
        QTest::newRow("a suspend past the deadline hides at the first tick")
            << QStringList{"reveal 2 for 30", "+3600"} << QStringList{"- 30", "- -"};
    }

    void countdowns()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);

        DetailRig rig;
        const SecretItem item = rig.create("Mail", SecretKind::login, {{"password", "v0"}});
        rig.vault.rotate(item.id, "password", SecretBytes::fromText("v1"));
        rig.vault.rotate(item.id, "password", SecretBytes::fromText("v2"));
        rig.show(item);

        QStringList seen;
        for (const QString& step : script) {
            const QStringList words = step.split(u' ');
            if (words[0] == u"reveal" || words[0] == u"toggle") {
                if (words.size() > 2) {
                    rig.revealSeconds = words[3].toInt();
                }
                rig.model->toggleReveal("password", words[1].toInt());
                rig.settle();
            } else {
                rig.pass(std::chrono::milliseconds(qRound(step.mid(1).toDouble() * 1000)));
            }
            seen << rig.countdownOf("password", 0) + u' ' + rig.countdownOf("password", 2);
        }
        QCOMPARE(seen, expected);
        if (rig.model->isRevealed("password", 2)) {
            QCOMPARE(rig.model->revealedValue("password", 2), QStringLiteral("v0"));
        }
    }

    // With 0 seconds the value is stored, then hidden by the first tick of
    // its timer without a second's wait.
    void zeroSecondsHidesOnFirstTick()
    {
        DetailRig rig;
        rig.revealSeconds = 0;
        const SecretItem item = rig.create("Note", SecretKind::secureNote, {{"body", "text"}});
        rig.show(item);
        QSignalSpy revealed(rig.model.get(), &ItemDetailModel::revealedChanged);
        rig.model->toggleReveal("body", 0);
        rig.tasks.waitForDone();
        QCOMPARE(revealed.count(), 1);
        QVERIFY(rig.model->isRevealed("body", 0));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isRevealed("body", 0), 500);
        QCOMPARE(revealed.count(), 2);
        QVERIFY(!rig.model->revealCountdown("body", 0));
    }

    // A reveal still waiting for the vault: a second toggle of the same key
    // starts nothing, and what happens meanwhile decides whether it shows.
    void revealInFlight_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("shown");

        QTest::newRow("nothing: it shows") << "nothing" << true;
        QTest::newRow("the vault locks (hideAll)") << "hideAll" << false;
        QTest::newRow("another item is selected") << "other" << false;
        QTest::newRow("the selection is cleared") << "none" << false;
        QTest::newRow("the same item is selected again") << "same" << false;
    }

    void revealInFlight()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, shown);

        DetailRig rig;
        const SecretItem item = rig.create("Mail", SecretKind::login, {{"password", "secret"}});
        const SecretItem other = rig.create("Other", SecretKind::login, {{"password", "other"}});
        rig.show(item);
        rig.fixture.sealer->resetCounts();

        std::promise<void> gate = rig.holdWork();
        rig.model->toggleReveal("password", 0);
        QVERIFY(rig.model->isRevealPending("password", 0));
        rig.model->toggleReveal("password", 0); // the button pressed again while waiting
        if (meanwhile == u"hideAll") {
            rig.model->hideAll();
        } else if (meanwhile == u"other") {
            rig.model->show(other.id);
        } else if (meanwhile == u"none") {
            rig.model->show(std::nullopt);
        } else if (meanwhile == u"same") {
            rig.model->show(item.id);
        }
        gate.set_value();
        rig.settle();

        QCOMPARE(rig.fixture.sealer->opens.load(), 1);
        QVERIFY(!rig.model->isRevealPending("password", 0));
        QCOMPARE(rig.model->isRevealed("password", 0), shown);
        QCOMPARE(rig.model->revealCountdown("password", 0).has_value(), shown);
    }

    // A failure leaves the state as it was; only a cancellation is silent.
    void failedReveal_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");

        QTest::newRow("prompt dismissed") << "dismissed" << QString();
        QTest::newRow("opening fails") << "error" << "opening refused by the test";
        QTest::newRow("no such slot") << "missing" << "The secret value could not be found.";
    }

    void failedReveal()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);

        DetailRig rig;
        const SecretItem item = rig.create("Mail", SecretKind::login, {{"password", "secret"}});
        rig.show(item);
        rig.fixture.sealer->resetCounts();
        rig.fixture.sealer->failByDismissal = failure == u"dismissed";
        rig.fixture.sealer->failOpenAt = failure == u"missing" ? 0 : 1;
        QSignalSpy failed(rig.model.get(), &ItemDetailModel::revealFailed);
        QSignalSpy revealed(rig.model.get(), &ItemDetailModel::revealedChanged);

        rig.model->toggleReveal("password", failure == u"missing" ? 3 : 0);
        rig.settle();
        QCOMPARE(revealed.count(), 0);
        QCOMPARE(failed.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(failed.front().front().toString(), message);
        }
        QVERIFY(!rig.model->isRevealPending("password", 0));
    }

    // Another item, or none, hides every value at once.
    void switchingItemsHidesEverything()
    {
        DetailRig rig;
        const SecretItem item = rig.create("Key", SecretKind::apiKey, {{"key", "k"}, {"notes", "n"}});
        rig.show(item);
        rig.model->toggleReveal("key", 0);
        rig.model->toggleReveal("notes", 0);
        rig.settle();
        QVERIFY(rig.model->isRevealed("key", 0) && rig.model->isRevealed("notes", 0));

        QSignalSpy revealed(rig.model.get(), &ItemDetailModel::revealedChanged);
        rig.model->show(std::nullopt);
        QVERIFY(!rig.model->item());
        QVERIFY(!rig.model->isRevealed("key", 0) && !rig.model->isRevealed("notes", 0));
        QVERIFY(!rig.model->revealCountdown("key", 0));
        QCOMPARE(revealed.count(), 1);
        rig.model->toggleReveal("key", 0); // no item: nothing starts
        QVERIFY(!rig.model->isRevealPending("key", 0));
    }
};

QTEST_MAIN(ItemDetailModelTest)
#include "ItemDetailModelTest.moc"
