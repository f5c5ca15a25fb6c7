/*
 * Qt Test cases that drive ItemFormModel, the editable form for one vault item, against a fake
 * vault and checks what reaches storage. FormRig extends ItemModelsRig with an expiry policy and
 * helpers that build create or edit forms and save them. Each test builds a fresh rig, fills the
 * form through its setters, saves, and then inspects the stored item, the count of seals, the
 * sealed rows or a dump of every table. Edit forms must call loadForEditing and let the rig settle
 * before saving. Most cases are data driven: a _data slot adds rows that the matching slot reads
 * with QFETCH.
 */
#include "models/ItemModelsTestSupport.h"

#include "models/ItemFormModel.h"
#include "models/KindTemplate.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;
using Preset = ItemFormModel::ExpiryPreset;

namespace {

// Holds the services and clock of ItemModelsRig plus an expiry policy, so every test starts from
// an empty vault.
struct FormRig : ItemModelsRig
{
    // Passed to each form when it is built, so a test must change ttlDays before calling
    // createForm for the form to see it.
    ExpiryPolicy policy{ExpiryPolicy::defaults()};

    // Aggregate-initialises the form's service bundle in the order vault, items, projects, tasks,
    // all borrowed from the rig.
    ItemFormModel::Services services() { return {vault, items, projects, tasks}; }

    std::unique_ptr<ItemFormModel> createForm(std::optional<SecretKind> kind)
    {
        // A nullopt kind gives a form on which no kind has been chosen yet.
        return std::make_unique<ItemFormModel>(kind, services(), policy);
    }

    // An edit form with its current values loaded.
    std::unique_ptr<ItemFormModel> editForm(const SecretItem& item)
    {
        // Uses stored(item) so the form starts from what is persisted, not from a caller's copy
        // that may have been edited in memory; settle lets the values finish loading before the
        // form is returned.
        auto form = std::make_unique<ItemFormModel>(stored(item), services(), policy);
        form->loadForEditing();
        settle();
        return form;
    }

    bool save(ItemFormModel& form)
    {
        // The spy must be attached before save(), or an emission made during the call would be
        // missed.
        QSignalSpy finished(&form, &ItemFormModel::saveFinished);
        form.save();
        // The rig must settle because saving may complete later than the call to save returns.
        settle();
        // Success needs exactly one saveFinished whose first argument is true; no signal, or two
        // signals, count as a failed save.
        return finished.count() == 1 && finished.front().front().toBool();
    }

    // The only item in the vault (after a create form saved).
    SecretItem onlyItem()
    {
        // An empty query fetched at the fake clock's time lists every item.
        const std::vector<SecretItem> all = items.fetch(ItemQuery{}, fixture.clock.now());
        // With zero or several items this returns a default item, so the caller's comparisons fail
        // instead of reading past the end.
        return all.size() == 1 ? all.front() : SecretItem{};
    }

    QStringList tagNames(const SecretItem& item)
    {
        QStringList names;
        // Names come back in the order items.tags gives them; the tagSplitting rows expect name
        // order, for example "home" before "work".
        for (const Tag& tag : items.tags(item.id)) {
            names << QString::fromStdString(tag.name);
        }
        return names;
    }

    // position:yyyy-MM-dd of every used code.
    QStringList usedCodes(const SecretItem& item)
    {
        QStringList out;
        // Each entry pairs a code's position with the date it was marked used, formatted as a
        // local day.
        for (const auto& [position, date] : stored(item).usedRecoveryCodes()) {
            out << QString::number(position) + u':' + QString::fromStdString(formatLocalDate(date));
        }
        return out;
    }
};

// Formats a timestamp as a local day so expected dates compare equal to usedCodes output.
QString localDate(Timestamp t)
{
    return QString::fromStdString(formatLocalDate(t));
}

} // namespace

class ItemFormModelTest : public QObject
{
    Q_OBJECT

private slots:
    // The first problem wins; a failed validation stores nothing.
    void validation_data()
    {
        // A value of -1 makes the test build the form with no kind at all.
        QTest::addColumn<int>("kind"); // -1: none chosen
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("title");
        // Split at the first '=' only, so "envText=A=1" sets the environment text to "A=1".
        QTest::addColumn<QString>("field"); // key=text
        QTest::addColumn<QString>("message");

        // Kinds are stored as ints so that -1 can mean no kind.
        const int apiKey = int(SecretKind::apiKey), login = int(SecretKind::login);
        QTest::newRow("no kind") << -1 << false << "Title" << "" << "Choose a kind.";
        QTest::newRow("title of spaces and tabs") << login << false << " \t " << "password=p"
                                                  << "A title is required.";
        // The title holds only a line break and still passes, so the form's trimming does not
        // treat "\n" as blank.
        QTest::newRow("a line break is not trimmed") << login << false << "\n" << "password=p" << "";
        QTest::newRow("no code in the list") << int(SecretKind::recoveryCodes) << false << "Codes"
                                             << "codes=just some words" << "Add at least one recovery code.";
        QTest::newRow("no variable") << int(SecretKind::envSet) << false << "Env" << "envText=# nothing here"
                                     << "Add at least one KEY=VALUE line.";
        QTest::newRow("API key without its key") << apiKey << false << "Stripe" << "service=Stripe"
                                                 << "Key is required.";
        QTest::newRow("SSH key without its private key") << int(SecretKind::sshKey) << false << "Host"
                                                         << "host=build" << "Private Key is required.";
        // Two spaces count as a filled key, so the required-field check does not trim.
        QTest::newRow("a key of spaces is a key") << apiKey << false << "Stripe" << "key=  " << "";
        // With an empty field the test sets no value, so the loaded password is left as it was and
        // the edit is valid.
        QTest::newRow("editing keeps an empty password") << login << true << "Mail" << "" << "";
        // An environment set has no primary field, so only its text needs one KEY=VALUE line.
        QTest::newRow("an environment set has no primary field") << int(SecretKind::envSet) << false << "Env"
                                                                 << "envText=A=1" << "";
    }

    void validation()
    {
        QFETCH(int, kind);
        QFETCH(bool, editing);
        QFETCH(QString, title);
        QFETCH(QString, field);
        QFETCH(QString, message);

        FormRig rig;
        std::unique_ptr<ItemFormModel> form;
        if (editing) {
            // Editing rows use an item that already holds a password, stored and loaded through
            // editForm.
            form = rig.editForm(rig.create("Mail", SecretKind(kind), {{"password", "old"}}));
        } else {
            form = rig.createForm(kind < 0 ? std::nullopt : std::optional(SecretKind(kind)));
        }
        form->setTitle(title);
        // An empty field column gives an empty key, and then no value is set at all.
        const QString key = field.section(u'=', 0, 0);
        if (key == u"envText") {
            form->setEnvText(field.section(u'=', 1));
        } else if (!key.isEmpty()) {
            form->setValue(key, field.section(u'=', 1));
        }
        // validate() returns the first problem found, or an empty string when the form would save.
        QCOMPARE(form->validate(), message);

        if (!message.isEmpty()) {
            // A snapshot of every table lets the test prove a refused save changed nothing.
            const auto before = dumpTables(rig.fixture.database);
            QSignalSpy changed(form.get(), &ItemFormModel::validationMessageChanged);
            QVERIFY(!rig.save(*form));
            QCOMPARE(form->validationMessage(), message);
            // The message signal must fire exactly once, from the failed save.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(dumpTables(rig.fixture.database), before);
        }
    }

    // A new project name, trimmed, wins over the chosen project; a name
    // in another ASCII case reuses the project of that name.
    void projectResolution_data()
    {
        QTest::addColumn<QString>("chosen"); // name of an existing project, or empty
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("project"); // of the saved item
        QTest::addColumn<int>("projectCount");

        // Two projects exist before each save, so a count of 3 means the form created one.
        QTest::newRow("neither") << "" << "" << "" << 2;
        QTest::newRow("the chosen one") << "Frontend" << "" << "Frontend" << 2;
        QTest::newRow("a blank new name keeps the chosen one") << "Frontend" << " \t " << "Frontend" << 2;
        QTest::newRow("a new name, trimmed") << "Frontend" << "  Billing " << "Billing" << 3;
        // "backend" matches the existing "Backend" by ASCII case, so no third project is made.
        QTest::newRow("an existing name in another case") << "Frontend" << "backend" << "Backend" << 2;
    }

    void projectResolution()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, newName);
        QFETCH(QString, project);
        QFETCH(int, projectCount);

        FormRig rig;
        // Backend exists only so the case-insensitive row has a project to match; Q_UNUSED below
        // silences the unused-variable warning.
        const Project backend = rig.projects.findOrCreate("Backend");
        const Project frontend = rig.projects.findOrCreate("Frontend");
        auto form = rig.createForm(SecretKind::secureNote);
        form->setTitle(QStringLiteral("Note"));
        form->setValue(QStringLiteral("body"), QStringLiteral("text"));
        // An empty chosen column leaves the form with no project id.
        if (chosen == u"Frontend") {
            form->setProjectId(QString::fromStdString(frontend.id));
        }
        form->setNewProjectName(newName);
        QVERIFY(rig.save(*form));

        const SecretItem saved = rig.onlyItem();
        QString savedProject;
        // No match leaves savedProject empty, which is what the "neither" row expects.
        for (const Project& p : rig.projects.all()) {
            if (saved.projectId == p.id) {
                savedProject = QString::fromStdString(p.name);
            }
        }
        QCOMPARE(savedProject, project);
        QCOMPARE(int(rig.projects.all().size()), projectCount);
        Q_UNUSED(backend);
    }

    void tagSplitting_data()
    {
        QTest::addColumn<QString>("tagsText");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("linked");

        QTest::newRow("two tags") << "work, home" << QStringList{"work", "home"} << QStringList{"home", "work"};
        // The expected split keeps one empty name between "a" and "b", while the linked tags drop
        // it.
        QTest::newRow("empty pieces, spaces and a trailing comma")
            << "a,, ,\tb ," << QStringList{"a", "", "b"} << QStringList{"a", "b"};
        QTest::newRow("nothing") << "" << QStringList{} << QStringList{};
        // Both spellings survive splitting, but only the first, "Prod", becomes a linked tag.
        QTest::newRow("the same name in another case") << "Prod, prod" << QStringList{"Prod", "prod"}
                                                       << QStringList{"Prod"};
    }

    void tagSplitting()
    {
        QFETCH(QString, tagsText);
        QFETCH(QStringList, names);
        QFETCH(QStringList, linked);

        QStringList split;
        // splitTags is static and keeps the input order; linking happens only on save.
        for (const std::string& name : ItemFormModel::splitTags(tagsText)) {
            split << QString::fromStdString(name);
        }
        QCOMPARE(split, names);

        FormRig rig;
        auto form = rig.createForm(SecretKind::secureNote);
        form->setTitle(QStringLiteral("Note"));
        form->setValue(QStringLiteral("body"), QStringLiteral("text"));
        form->setTagsText(tagsText);
        QVERIFY(rig.save(*form));
        QCOMPARE(rig.tagNames(rig.onlyItem()), linked);
    }

    // The kind's default time-to-live picks the preset; a day preset counts
    // from the save; an item's own date is kept while its preset is
    // untouched.
    void expiryPresets_data()
    {
        QTest::addColumn<SecretKind>("kind");
        QTest::addColumn<int>("policyDays"); // -1: the default policy
        QTest::addColumn<Preset>("preset");
        // Days from the save to the stored expiry; -1 means the item must have no expiry.
        QTest::addColumn<int>("days"); // of the stored expiry from the save; -1: none

        QTest::newRow("API key: 90 days") << SecretKind::apiKey << -1 << Preset::days90 << 90;
        QTest::newRow("login: 180 days") << SecretKind::login << -1 << Preset::days180 << 180;
        QTest::newRow("SSH key: a year") << SecretKind::sshKey << -1 << Preset::days365 << 365;
        QTest::newRow("secure note: never") << SecretKind::secureNote << -1 << Preset::none << -1;
        QTest::newRow("a preference of 30 days") << SecretKind::secureNote << 30 << Preset::days30 << 30;
        // A policy of 45 days matches no preset, so the form chooses never and the item gets no
        // expiry.
        QTest::newRow("a value that is no preset: never") << SecretKind::apiKey << 45 << Preset::none << -1;
    }

    void expiryPresets()
    {
        QFETCH(SecretKind, kind);
        QFETCH(int, policyDays);
        QFETCH(Preset, preset);
        QFETCH(int, days);

        FormRig rig;
        if (policyDays >= 0) {
            // ttlDays is keyed by kind, so this overrides the default only for the row's kind.
            rig.policy.ttlDays[kind] = policyDays;
        }
        auto form = rig.createForm(kind);
        QCOMPARE(form->expiryPreset(), preset);
        form->setTitle(QStringLiteral("Item"));
        // When the kind has a primary field it gets a value so validation passes; an environment
        // set has none.
        if (const FieldSpec* primary = KindTemplate::of(kind).primaryField()) {
            // The template key exposes data() and size(), so its UTF-8 bytes are turned into a
            // QString here.
            form->setValue(QString::fromUtf8(primary->key.data(), qsizetype(primary->key.size())),
                           QStringLiteral("value"));
        }
        // Saved a while after the form opened: the expiry counts from the save.
        rig.fixture.clock.advance(3h);
        QVERIFY(rig.save(*form));
        const SecretItem saved = rig.onlyItem();
        if (days < 0) {
            QVERIFY(!saved.expiresAt);
        } else {
            // A one-entry policy gives the expected date from the save time, so the three hours
            // advanced above prove the form did not count from its opening.
            const ExpiryPolicy fixed{{{kind, days}}};
            QCOMPARE(saved.expiresAt, fixed.expiryDate(kind, rig.fixture.clock.now()));
        }
    }

    void customAndKeptExpiry()
    {
        FormRig rig;
        auto form = rig.createForm(std::nullopt);
        const ExpiryPolicy ninety{{{SecretKind::apiKey, 90}}};
        // A form with no kind starts its custom date 90 days from now, the same as a 90-day API
        // key policy; customExpiry is wrapped in optional to compare with expiryDate.
        QCOMPARE(std::optional(form->customExpiry()), ninety.expiryDate(SecretKind::apiKey, rig.fixture.clock.now()));

        SecretItem item = rig.create("Key", SecretKind::apiKey, {{"key", "k"}});
        // Ten days matches no preset, so the edit form should show the custom preset.
        item.expiresAt = rig.fixture.clock.now() + 24h * 10;
        rig.vault.updateMetadata(item, {});
        auto edit = rig.editForm(item);
        QCOMPARE(edit->expiryPreset(), Preset::custom);
        // Two days pass before the save, so a recomputed date would differ from the kept one.
        rig.fixture.clock.advance(48h);
        QVERIFY(rig.save(*edit));
        QCOMPARE(rig.stored(item).expiresAt, item.expiresAt);

        auto again = rig.editForm(item);
        // Choosing never on an edit clears a stored expiry.
        again->setExpiryPreset(Preset::none);
        QVERIFY(rig.save(*again));
        QVERIFY(!rig.stored(item).expiresAt);
    }

    // Only filled secret fields are sealed; an edit replaces the current
    // value without history and keeps what was left empty.
    void secretFieldsOnCreateAndEdit()
    {
        FormRig rig;
        auto form = rig.createForm(SecretKind::login);
        // The title, username and URL are trimmed; a URL of only spaces is stored as no URL, and
        // the empty notes are not sealed.
        form->setTitle(QStringLiteral("  Mail  "));
        form->setValue(QStringLiteral("username"), QStringLiteral(" me@example.com \n"));
        form->setValue(QStringLiteral("url"), QStringLiteral("  "));
        form->setValue(QStringLiteral("password"), QStringLiteral("hunter2"));
        form->setValue(QStringLiteral("notes"), QString());
        QVERIFY(rig.save(*form));
        SecretItem item = rig.onlyItem();
        // Only the password is sealed, so exactly one seal happens.
        QCOMPARE(rig.fixture.sealer->seals.load(), 1);
        // Rows read "field:index"; one password row means one stored value.
        QCOMPARE(rig.sealedRows(item), QStringList{"password:0"});
        QCOMPARE(item.title, std::string("Mail"));
        QCOMPARE(item.username, std::optional<std::string>("me@example.com"));
        QVERIFY(!item.url);

        // Counts are cleared so the next check covers only the edit.
        rig.fixture.sealer->resetCounts();
        auto unchanged = rig.editForm(item);
        unchanged->setTitle(QStringLiteral("Mail account"));
        QVERIFY(rig.save(*unchanged));
        // A title-only edit seals nothing, because the unchanged password field is left empty on
        // the edit form.
        QCOMPARE(rig.fixture.sealer->seals.load(), 0);
        QCOMPARE(rig.stored(item).title, std::string("Mail account"));

        auto retyped = rig.editForm(item);
        retyped->setValue(QStringLiteral("password"), QStringLiteral("correct horse"));
        QVERIFY(rig.save(*retyped));
        // After retyping there is still a single password row and its value is the new one.
        QCOMPARE(rig.sealedRows(item), QStringList{"password:0"});
        QCOMPARE(rig.reveal(item, "password"), std::string("correct horse"));
    }

    // Plain template fields go to the item's columns or its metadata; an
    // edit form shows them and the tags again.
    void plainFieldsRoundTrip()
    {
        FormRig rig;
        auto form = rig.createForm(SecretKind::sshKey);
        form->setTitle(QStringLiteral("Build host"));
        form->setValue(QStringLiteral("host"), QStringLiteral(" build.example.com "));
        // The public key's trailing newline is trimmed in metadata, while the private key is
        // sealed byte for byte, newline included.
        form->setValue(QStringLiteral("publicKey"), QStringLiteral("ssh-ed25519 AAAA\n"));
        form->setValue(QStringLiteral("privateKey"), QStringLiteral("-----BEGIN-----\n"));
        form->setTagsText(QStringLiteral("infra, ci"));
        form->setEnvironment(DeploymentEnvironment::prod);
        form->setFavorite(true);
        QVERIFY(rig.save(*form));
        const SecretItem item = rig.onlyItem();
        // Host and public key are not secret and land in the item's metadata map.
        QCOMPARE(item.metadata, (std::map<std::string, std::string>{{"host", "build.example.com"},
                                                                    {"publicKey", "ssh-ed25519 AAAA"}}));
        QCOMPARE(rig.reveal(item, "privateKey"), std::string("-----BEGIN-----\n"));

        // Built without loadForEditing: plain fields, tags, environment and favorite come from the
        // item alone, and the secret private key stays empty.
        ItemFormModel edit(item, rig.services(), rig.policy);
        QCOMPARE(edit.value(QStringLiteral("host")), QStringLiteral("build.example.com"));
        // Tags are shown joined with ", " in name order, not in the order they were typed.
        QCOMPARE(edit.tagsText(), QStringLiteral("ci, infra"));
        QCOMPARE(edit.environment(), std::optional(DeploymentEnvironment::prod));
        QVERIFY(edit.favorite());
        QVERIFY(edit.value(QStringLiteral("privateKey")).isEmpty());
    }

    // Only what changed reaches the vault: each new or changed variable is
    // one setSecret (one seal), each removed one a deleteSecret (its
    // history goes too); a later duplicate name wins.
    void environmentEdits_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("seals");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("values");

        // Removing B deletes both its current and its older row; adding C seals once.
        QTest::newRow("B removed, C added") << "A=1\nC=3" << 1 << QStringList{"env.A:0", "env.C:0"}
                                            << QStringList{"A=1", "C=3"};
        // Reordering the same variables counts as no change: no seal, and B keeps its history row.
        QTest::newRow("nothing changed") << "B=2\nA=1" << 0 << QStringList{"env.A:0", "env.B:0", "env.B:1"}
                                         << QStringList{"A=1", "B=2"};
        QTest::newRow("A changed") << "A=9\nB=2" << 1 << QStringList{"env.A:0", "env.B:0", "env.B:1"}
                                   << QStringList{"A=9", "B=2"};
        // The later A=2 wins, and only that change is sealed.
        QTest::newRow("A twice: the later value") << "A=1\nA=2\nB=2" << 1
                                                  << QStringList{"env.A:0", "env.B:0", "env.B:1"}
                                                  << QStringList{"A=2", "B=2"};
        // A comment line, the export prefix and a trailing comment parse to the same values as
        // before, so nothing is sealed.
        QTest::newRow("comments and export are fine") << "# keys\nexport B=2\nA=1 # one" << 0
                                                      << QStringList{"env.A:0", "env.B:0", "env.B:1"}
                                                      << QStringList{"A=1", "B=2"};
    }

    void environmentEdits()
    {
        QFETCH(QString, edited);
        QFETCH(int, seals);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, values);

        FormRig rig;
        // B first, with an earlier value; A a minute later.
        const SecretItem item = rig.create("Web", SecretKind::envSet, {{"env.B", "old"}});
        // Rotating B leaves the older value as a second row, env.B:1, next to the current env.B:0.
        rig.vault.rotate(item.id, "env.B", SecretBytes::fromText("2"));
        // A minute apart fixes the creation order B then A, which the loaded text follows.
        rig.fixture.clock.advance(1min);
        rig.vault.setSecret(item.id, "env.A", SecretBytes::fromText("1"));

        auto form = rig.editForm(item);
        QVERIFY(!form->isLoading());
        QCOMPARE(form->envText(), QStringLiteral("B=2\nA=1")); // in the order they were created
        form->setEnvText(edited);
        rig.fixture.sealer->resetCounts();
        QVERIFY(rig.save(*form));

        QCOMPARE(rig.fixture.sealer->seals.load(), seals);
        QCOMPARE(rig.sealedRows(item), rows);
        QStringList current;
        for (const QString& row : rows) {
            // Only ":0" rows hold current values; for "env.C:0" chopped(2) gives "env.C" and
            // substr(4) drops "env.", giving "C=3".
            if (row.endsWith(u":0")) {
                const std::string field = row.chopped(2).toStdString();
                current << QString::fromStdString(field.substr(4) + "=" + rig.reveal(item, field));
            }
        }
        QCOMPARE(current, values);
    }

    // Used marks follow the code's value through an edit: a moved code keeps
    // its date, a newly marked one gets the day of the save, an unmarked
    // one loses its mark. The count is rewritten from the text every time;
    // the codes value only when the list changed.
    void recoveryCodeEdits_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("seals");
        QTest::addColumn<QString>("codes");
        // Each entry is a 1-based position followed by then (the original date) or now (the day of
        // the save).
        QTest::addColumn<QStringList>("used"); // position:then|now

        QTest::newRow("unchanged") << false << "aaaa-1111\nbbbb-2222\n[x] cccc-3333" << 0
                                   << "aaaa-1111\nbbbb-2222\ncccc-3333" << QStringList{"3:then"};
        // cccc, used at position 3, moves to 1 and keeps its old date; bbbb is newly marked at 3
        // and gets today; the list changed, so it is sealed once.
        QTest::newRow("a used code moved to the top, another newly used")
            << false << "[x] cccc-3333\naaaa-1111\n[x] bbbb-2222" << 1 << "cccc-3333\naaaa-1111\nbbbb-2222"
            << QStringList{"1:then", "3:now"};
        // Dropping the only mark clears the used list without resealing, since the codes
        // themselves are the same.
        QTest::newRow("the mark removed") << false << "aaaa-1111\nbbbb-2222\ncccc-3333" << 0
                                          << "aaaa-1111\nbbbb-2222\ncccc-3333" << QStringList{};
        // When codes are replaced the form starts empty, so even cccc, used before, is dated the
        // day of the save.
        QTest::newRow("replaced: every marked code is dated now")
            << true << "[x] cccc-3333\ndddd-4444" << 1 << "cccc-3333\ndddd-4444" << QStringList{"1:now"};
    }

    void recoveryCodeEdits()
    {
        QFETCH(bool, replacing);
        QFETCH(QString, edited);
        QFETCH(int, seals);
        QFETCH(QString, codes);
        QFETCH(QStringList, used);

        FormRig rig;
        SecretItem item = rig.create("GitHub", SecretKind::recoveryCodes,
                                     {{"codes", "aaaa-1111\nbbbb-2222\ncccc-3333"}});
        const Timestamp then = rig.fixture.clock.now();
        // Count 7 does not match the three codes, so the check below proves the save recounts.
        item.setRecoveryCodeCount(7); // stale: the save recounts
        // Position 3 is the third line, cccc, marked used today.
        item.setUsedRecoveryCodes({{3, then}});
        rig.vault.updateMetadata(item, {});
        // Three days pass so that "now" and "then" format as different days.
        rig.fixture.clock.advance(24h * 3);

        // Built by hand because setReplacingCodes must be called before loadForEditing.
        auto form = std::make_unique<ItemFormModel>(rig.stored(item), rig.services(), rig.policy);
        form->setReplacingCodes(replacing);
        form->loadForEditing();
        rig.settle();
        // Loaded text marks used codes with "[x] "; a replacing form loads no codes.
        QCOMPARE(form->value(QStringLiteral("codes")),
                 replacing ? QString() : QStringLiteral("aaaa-1111\nbbbb-2222\n[x] cccc-3333"));
        form->setValue(QStringLiteral("codes"), edited);
        rig.fixture.sealer->resetCounts();
        QVERIFY(rig.save(*form));

        QCOMPARE(rig.fixture.sealer->seals.load(), seals);
        QCOMPARE(QString::fromStdString(rig.reveal(item, "codes")), codes);
        // The count is the number of lines: three codes have two newlines, giving 3.
        QCOMPARE(rig.stored(item).recoveryCodeCount(), std::int64_t(codes.count(u'\n') + 1));
        QStringList expected;
        for (const QString& entry : used) {
            // Positions are kept from the data and the date is taken from then or from the clock.
            expected << entry.section(u':', 0, 0) + u':'
                            + localDate(entry.endsWith(u"then") ? then : rig.fixture.clock.now());
        }
        QCOMPARE(rig.usedCodes(item), expected);
    }

    // When the current values could not all be loaded, the form keeps its
    // error and saves nothing, not even a changed title: the vault stays
    // exactly as it was.
    void failedLoadRefusesToSave_data()
    {
        QTest::addColumn<SecretKind>("kind");
        // The sealer fails on this open, counted from 1, so 2 lets the first env value load.
        QTest::addColumn<int>("failAt"); // the open that fails
        QTest::addColumn<bool>("dismissed");
        // An empty reason matches any text, because QString::contains("") is true, so dismissal
        // rows check only the common advice.
        QTest::addColumn<QString>("reason");

        QTest::newRow("environment set, second value fails") << SecretKind::envSet << 2 << false
                                                             << "opening refused by the test";
        QTest::newRow("environment set, prompt dismissed") << SecretKind::envSet << 1 << true << "";
        QTest::newRow("code list, opening fails") << SecretKind::recoveryCodes << 1 << false
                                                  << "opening refused by the test";
        QTest::newRow("code list, prompt dismissed") << SecretKind::recoveryCodes << 1 << true << "";
    }

    void failedLoadRefusesToSave()
    {
        QFETCH(SecretKind, kind);
        QFETCH(int, failAt);
        QFETCH(bool, dismissed);
        QFETCH(QString, reason);

        FormRig rig;
        const SecretItem item =
            kind == SecretKind::envSet
                ? rig.create("Web", kind, {{"env.A", "1"}, {"env.B", "2"}})
                : rig.create("Codes", kind, {{"codes", "aaaa-1111\nbbbb-2222\ncccc-3333\ndddd-4444"}});
        rig.fixture.sealer->resetCounts();
        // Faults are armed after the item is created, so only the form's loading meets them.
        rig.fixture.sealer->failOpenAt = failAt;
        rig.fixture.sealer->failByDismissal = dismissed;

        auto form = rig.editForm(item);
        // The snapshot is taken after the failed load, so only the refused saves are compared.
        const auto before = dumpTables(rig.fixture.database);
        QVERIFY(!form->isLoading());
        QVERIFY(form->valuesUnavailable());
        QVERIFY(form->saveError().contains(QStringLiteral("Close it and open the item again")));
        QCOMPARE(form->saveError().contains(reason), true);

        // A metadata-only edit, then one that would store values too.
        form->setTitle(QStringLiteral("Renamed"));
        QVERIFY(!rig.save(*form));
        // Both setters are called whatever the kind; only the one that fits the item matters.
        form->setEnvText(QStringLiteral("A=1"));
        form->setValue(QStringLiteral("codes"), QStringLiteral("aaaa-1111\nbbbb-2222\ncccc-3333\ndddd-4444"));
        QVERIFY(!rig.save(*form));
        QCOMPARE(dumpTables(rig.fixture.database), before);
        // A refused save is not a validation failure, so no validation message is set.
        QVERIFY(form->validationMessage().isEmpty());
    }

    // Text from the clipboard or a file fills the form by its kind.
    void prefillAndLoadCodes()
    {
        FormRig rig;
        auto key = rig.createForm(std::nullopt);
        // The hint gives a kind and an optional name: the text is trimmed into the key, the name
        // fills both the service and the title, and the preset follows the kind.
        key->prefill(QStringLiteral("  sk_test_123 \n"), {SecretKind::apiKey, "Stripe"});
        QCOMPARE(key->kind(), std::optional(SecretKind::apiKey));
        QCOMPARE(key->expiryPreset(), Preset::days90);
        QCOMPARE(key->value(QStringLiteral("key")), QStringLiteral("sk_test_123"));
        QCOMPARE(key->value(QStringLiteral("service")), QStringLiteral("Stripe"));
        QCOMPARE(key->title(), QStringLiteral("Stripe"));

        auto env = rig.createForm(std::nullopt);
        // Environment text is kept as given, trailing newline included.
        env->prefill(QStringLiteral("A=1\nB=2\n"), {SecretKind::envSet, std::nullopt});
        QCOMPARE(env->envText(), QStringLiteral("A=1\nB=2\n"));

        // The header line names the account in parentheses; the four codes, one of them marked
        // used, follow it.
        const QString list = QStringLiteral("Codes for (me@example.com):\naaaa-1111\nbbbb-2222\n[x] cccc-3333\n"
                                            "dddd-4444");
        auto codes = rig.createForm(std::nullopt);
        codes->prefill(list, {SecretKind::recoveryCodes, std::nullopt});
        QCOMPARE(codes->value(QStringLiteral("codes")), list);
        QCOMPARE(codes->value(QStringLiteral("username")), QStringLiteral("me@example.com"));
        // The header line is not counted as a code, and the marked code still is, giving four.
        QCOMPARE(codes->parsedCodes().size(), std::size_t(4));
        codes->setValue(QStringLiteral("username"), QStringLiteral("kept"));
        // Reloading codes leaves a username already typed in place.
        codes->loadCodes(list);
        QCOMPARE(codes->value(QStringLiteral("username")), QStringLiteral("kept"));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because this class with Q_OBJECT is
// declared in a .cpp file.
QTEST_MAIN(ItemFormModelTest)
#include "ItemFormModelTest.moc"
