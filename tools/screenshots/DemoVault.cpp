#include "DemoVault.h"

#include "models/ItemFormModel.h"
#include "shell/AppServices.h"

#include <QTest>

#include <chrono>
#include <stdexcept>

namespace quillvane::screenshots {

namespace {

using namespace std::chrono_literals;

// What one form is filled with. Values are made up; none is a real secret.
struct DemoEntry
{
    SecretKind kind;
    QString title;
    QMap<QString, QString> values = {};
    QString envText = {};
    QString project = {};
    QString tags = {};
    std::optional<DeploymentEnvironment> environment = {};
    // Days from now to the expiry (negative: already past); none without.
    std::optional<int> expiresInDays = {};
    bool favorite = false;
    QString codes = {};
};

std::string save(AppServices& services, const DemoEntry& entry)
{
    ItemFormModel form(entry.kind,
                       ItemFormModel::Services{services.vault(), services.items(), services.projects(),
                                               services.tasks()},
                       services.preferences().expiry());
    form.setTitle(entry.title);
    for (auto it = entry.values.begin(); it != entry.values.end(); ++it) {
        form.setValue(it.key(), it.value());
    }
    if (!entry.envText.isEmpty()) {
        form.setEnvText(entry.envText);
    }
    if (!entry.codes.isEmpty()) {
        form.loadCodes(entry.codes);
    }
    form.setNewProjectName(entry.project);
    form.setTagsText(entry.tags);
    form.setEnvironment(entry.environment);
    form.setFavorite(entry.favorite);
    if (entry.expiresInDays) {
        form.setExpiryPreset(ItemFormModel::ExpiryPreset::custom);
        form.setCustomExpiry(std::chrono::floor<std::chrono::milliseconds>(systemNow() + 24h * *entry.expiresInDays));
    } else {
        form.setExpiryPreset(ItemFormModel::ExpiryPreset::none);
    }

    std::optional<bool> saved;
    QObject::connect(&form, &ItemFormModel::saveFinished, [&saved](bool ok) { saved = ok; });
    form.save();
    if (!QTest::qWaitFor([&saved] { return saved.has_value(); }, 15000) || !*saved) {
        throw std::runtime_error("could not save the demo item \"" + entry.title.toStdString()
                                 + "\": " + (form.validationMessage() + form.saveError()).toStdString());
    }
    ItemQuery query;
    query.search = entry.title.toStdString();
    for (const SecretItem& item : services.items().fetch(query, systemNow())) {
        if (item.title == entry.title.toStdString()) {
            return item.id;
        }
    }
    throw std::runtime_error("the saved demo item is not listed: " + entry.title.toStdString());
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

DemoItems fillDemoVault(AppServices& services)
{
    const QString payments = QStringLiteral("Payments API");
    const QString website = QStringLiteral("Website");
    DemoItems ids;
    ids.apiKey = save(services, {.kind = SecretKind::apiKey,
                                 .title = QStringLiteral("Stripe live secret key"),
                                 .values = {{key("service"), QStringLiteral("Stripe")},
                                            {key("url"), QStringLiteral("https://dashboard.stripe.com/apikeys")},
                                            {key("username"), QStringLiteral("acct_1DemoPayments42")},
                                            {key("key"), QStringLiteral("sk_live_51DemoOnly0NotARealKey8x2QpLm")},
                                            {key("notes"), QStringLiteral("Restricted to charges and refunds.")}},
                                 .project = payments,
                                 .tags = QStringLiteral("billing, payments"),
                                 .environment = DeploymentEnvironment::prod,
                                 .expiresInDays = 5,
                                 .favorite = true});
    save(services, {.kind = SecretKind::apiKey,
                    .title = QStringLiteral("Mapbox token"),
                    .values = {{key("service"), QStringLiteral("Mapbox")},
                               {key("key"), QStringLiteral("pk.eyJ1IjoiZGVtbyIsImEiOiJub3RyZWFsIn0.demo")}},
                    .project = website,
                    .tags = QStringLiteral("maps"),
                    .environment = DeploymentEnvironment::staging,
                    .expiresInDays = 80});
    ids.login = save(services, {.kind = SecretKind::login,
                                .title = QStringLiteral("Grafana admin"),
                                .values = {{key("url"), QStringLiteral("https://grafana.example.com")},
                                           {key("username"), QStringLiteral("admin@example.com")},
                                           {key("password"), QStringLiteral("correct-horse-battery-staple-42")}},
                                .project = website,
                                .tags = QStringLiteral("monitoring")});
    ids.sshKey = save(services,
                      {.kind = SecretKind::sshKey,
                       .title = QStringLiteral("Deploy key web-01"),
                       .values = {{key("host"), QStringLiteral("web-01.example.com")},
                                  {key("username"), QStringLiteral("deploy")},
                                  {key("publicKey"),
                                   QStringLiteral("ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIDemoOnlyNotARealKey0x7f deploy@web-01")},
                                  {key("privateKey"), QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\n"
                                                                     "b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQDemoOnly\n"
                                                                     "-----END OPENSSH PRIVATE KEY-----")},
                                  {key("passphrase"), QStringLiteral("tide-lantern-quill")}},
                       .project = website,
                       .environment = DeploymentEnvironment::prod});
    ids.envSet = save(services, {.kind = SecretKind::envSet,
                                 .title = QStringLiteral("payments-api .env"),
                                 .envText = QStringLiteral("DATABASE_URL=postgres://app:demo@db.staging.internal/payments\n"
                                                           "REDIS_URL=redis://cache.staging.internal:6379\n"
                                                           "STRIPE_WEBHOOK_SECRET=whsec_demo0only\n"
                                                           "LOG_LEVEL=debug\n"),
                                 .project = payments,
                                 .environment = DeploymentEnvironment::staging});
    ids.secureNote = save(services, {.kind = SecretKind::secureNote,
                                     .title = QStringLiteral("On-call runbook"),
                                     .values = {{key("body"), QStringLiteral("Pager escalation: primary, then the team lead.\n"
                                                                             "Rollback: ./deploy.sh --previous\n"
                                                                             "Status page login is in the team vault.")}},
                                     .tags = QStringLiteral("ops")});
    ids.recoveryCodes = save(services, {.kind = SecretKind::recoveryCodes,
                                        .title = QStringLiteral("GitHub recovery codes"),
                                        .values = {{key("service"), QStringLiteral("GitHub")},
                                                   {key("url"), QStringLiteral("https://github.com")},
                                                   {key("username"), QStringLiteral("dev@example.com")}},
                                        .codes = QStringLiteral("4f2a1-9c3d7\n8b6e0-1a5f2\nc7d93-e0b41\n"
                                                                "5a8f6-2d1c9\n0e4b7-f3a62\n93c1d-7b5e8\n"
                                                                "2f6a0-c8d14\nb1e57-4a9c3\n")});
    ids.expired = save(services, {.kind = SecretKind::apiKey,
                                  .title = QStringLiteral("SendGrid API key (old)"),
                                  .values = {{key("service"), QStringLiteral("SendGrid")},
                                             {key("key"), QStringLiteral("SG.demoOnly.notARealKey")}},
                                  .project = payments,
                                  .environment = DeploymentEnvironment::prod,
                                  .expiresInDays = -12});
    ids.trashed = save(services, {.kind = SecretKind::login,
                                  .title = QStringLiteral("Old staging database"),
                                  .values = {{key("url"), QStringLiteral("postgres://db.old-staging.internal")},
                                             {key("username"), QStringLiteral("app")},
                                             {key("password"), QStringLiteral("retired-demo-password")}},
                                  .environment = DeploymentEnvironment::staging});

    // The rest through the item commands, as the detail pane does it.
    ItemActions& actions = services.actions();
    const auto item = [&services](const std::string& id) { return *services.items().fetch(id); };
    actions.trash(item(ids.trashed));
    const auto stored = [](bool done, const char* what) {
        if (!done) {
            throw std::runtime_error(std::string("the demo vault's ") + what + " did not reach the database");
        }
    };
    stored(QTest::qWaitFor([&] { return item(ids.trashed).deletedAt.has_value(); }, 15000), "trashed item");
    // One at a time: each mark rewrites the item's record of used codes.
    for (const std::int64_t code : {1, 2}) {
        actions.setRecoveryCode(item(ids.recoveryCodes), code, true);
        stored(QTest::qWaitFor([&] { return item(ids.recoveryCodes).usedRecoveryCodes().contains(code); }, 15000),
               "used codes");
    }
    return ids;
}

} // namespace quillvane::screenshots
