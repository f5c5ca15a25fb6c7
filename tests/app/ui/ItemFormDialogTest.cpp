// The item form sheet, the generator and their rules over the real form
// model (a vault with the software sealer): the kind chooser and which
// editors each kind gets, Save held back while loading or saving, the code
// count line, and the generator's strength colours and hand-over.

#include "models/ItemModelsTestSupport.h"

#include "doubles/ScriptedFileDialogs.h"
#include "models/ItemFormModel.h"
#include "models/KindTemplate.h"
#include "ui/CodeListEditor.h"
#include "ui/ItemFormDialog.h"
#include "ui/KindChooser.h"
#include "ui/PasswordGeneratorPopup.h"
#include "ui/SecretLineEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// Owns the form model and its dialog through unique_ptr so that open() can swap in a new pair
// within one test. doneCalls counts how often the dialog's onDone fires.
struct FormDialogRig : ItemModelsRig
{
    ScriptedFileDialogs dialogs;
    // The dialog reads this through a lambda at paste time, so a test can set it just before
    // pressing Paste.
    QString clipboardText;
    std::unique_ptr<ItemFormModel> model;
    std::unique_ptr<ItemFormDialog> dialog;
    int doneCalls = 0;

    ItemFormModel::Services services() { return {vault, items, projects, tasks}; }

    void open(std::unique_ptr<ItemFormModel> form)
    {
        model = std::move(form);
        // The dialog holds a reference to the model just stored, and its clipboard lambda reads
        // clipboardText when called rather than when the dialog is built.
        dialog = std::make_unique<ItemFormDialog>(*model, dialogs, [this] { return clipboardText; });
        dialog->onDone = [this] { ++doneCalls; };
        dialog->show();
    }

    void openCreate(std::optional<SecretKind> kind)
    {
        // A create form with no kind starts at the kind chooser; every form here uses the default
        // expiry policy.
        open(std::make_unique<ItemFormModel>(kind, services(), ExpiryPolicy{ExpiryPolicy::defaults()}));
    }
};

// "key:Type" for each template field's editor, in template order.
QString editorKind(const QWidget* editor)
{
    // The plain QLineEdit check comes last, so each more specific editor type is named first; a
    // widget matching none of them is reported as "?".
    if (qobject_cast<const SecretLineEdit*>(editor)) {
        return QStringLiteral("secret");
    }
    if (qobject_cast<const QPlainTextEdit*>(editor)) {
        return QStringLiteral("text");
    }
    if (qobject_cast<const QComboBox*>(editor)) {
        return QStringLiteral("picker");
    }
    if (qobject_cast<const CodeListEditor*>(editor)) {
        return QStringLiteral("codes");
    }
    return qobject_cast<const QLineEdit*>(editor) ? QStringLiteral("line") : QStringLiteral("?");
}

} // namespace

class ItemFormDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // A form without a kind starts with the chooser; a tile chosen with the
    // keyboard alone brings that kind's form with its default expiry.
    void chooserThenTheKindsEditors_data()
    {
        QTest::addColumn<SecretKind>("kind");
        QTest::addColumn<QStringList>("editors");
        QTest::addColumn<bool>("envEditor");
        QTest::addColumn<QString>("expiry");

        // Each row lists only template fields that have an editor, in template order. Title and
        // expiry are checked separately, and only the .env set gets the separate environment
        // editor.
        QTest::newRow("API key") << SecretKind::apiKey
                                 << QStringList{"service:line", "url:line", "environment:picker", "username:line",
                                                "key:secret", "notes:text"}
                                 << false << "In 90 days";
        QTest::newRow("login") << SecretKind::login
                               << QStringList{"url:line", "username:line", "password:secret", "notes:text"} << false
                               << "In 180 days";
        QTest::newRow("SSH key") << SecretKind::sshKey
                                 << QStringList{"host:line", "username:line", "publicKey:text", "privateKey:text",
                                                "passphrase:secret", "notes:text"}
                                 << false << "In 1 year";
        QTest::newRow(".env set") << SecretKind::envSet << QStringList{"environment:picker", "notes:text"} << true
                                  << "Never";
        QTest::newRow("secure note") << SecretKind::secureNote << QStringList{"body:text"} << false << "Never";
        QTest::newRow("recovery codes") << SecretKind::recoveryCodes
                                        << QStringList{"service:line", "url:line", "username:line", "codes:codes",
                                                       "notes:text"}
                                        << false << "Never";
    }

    void chooserThenTheKindsEditors()
    {
        QFETCH(SecretKind, kind);
        QFETCH(QStringList, editors);
        QFETCH(bool, envEditor);
        QFETCH(QString, expiry);

        FormDialogRig rig;
        rig.openCreate(std::nullopt);
        KindChooser* chooser = rig.dialog->kindChooser();
        QVERIFY(chooser->isVisibleTo(rig.dialog.get()));
        // No title editor exists until a kind has been chosen.
        QVERIFY(!rig.dialog->fieldEditor(QStringLiteral("title")));

        QVERIFY(QTest::qWaitForWindowActive(rig.dialog.get()));
        QVERIFY(chooser->tiles().front()->hasFocus());
        // The kind's position in allSecretKinds gives the number of Right presses, so the
        // chooser's tiles must be in that same order; the third kind, for example, needs two
        // presses from the first tile.
        const auto index = std::find(allSecretKinds.begin(), allSecretKinds.end(), kind) - allSecretKinds.begin();
        for (int step = 0; step < index; ++step) {
            // Each press goes to whichever widget holds focus now, since focus moves with every
            // step.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        }
        QCOMPARE(QApplication::focusWidget(), chooser->tiles()[std::size_t(index)]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        QCOMPARE(rig.model->kind(), std::optional(kind));
        QCOMPARE(QApplication::focusWidget(), rig.dialog->fieldEditor(QStringLiteral("title")));
        QStringList shown;
        for (const FieldSpec& field : KindTemplate::of(kind).fields) {
            // The template key is converted as Latin-1 using its explicit size.
            const QString key = QString::fromLatin1(field.key.data(), qsizetype(field.key.size()));
            if (const QWidget* editor = rig.dialog->fieldEditor(key)) {
                shown << key + u':' + editorKind(editor);
            }
        }
        QCOMPARE(shown, editors);
        QCOMPARE(rig.dialog->envEditor() != nullptr, envEditor);
        QCOMPARE(qobject_cast<QComboBox*>(rig.dialog->fieldEditor(QStringLiteral("expires")))->currentText(), expiry);
        // A create form labels its save button "Add"; the edit form in the next test shows "Save".
        QCOMPARE(rig.dialog->saveButton()->text(), QStringLiteral("Add"));
    }

    // An edit form cannot be saved while its values load; a form cannot be
    // saved twice while its save runs. A save that succeeds closes the sheet
    // and empties its secret fields.
    void saveHeldBackWhileLoadingOrSaving()
    {
        FormDialogRig rig;
        const SecretItem item = rig.create("Staging", SecretKind::envSet, {{"env.TOKEN", "abc"}});
        // Opening the stored item builds an edit form for it.
        rig.open(std::make_unique<ItemFormModel>(rig.stored(item), rig.services(),
                                                 ExpiryPolicy{ExpiryPolicy::defaults()}));
        QCOMPARE(rig.dialog->saveButton()->text(), QStringLiteral("Save"));
        std::promise<void> loading = rig.holdWork();
        // The load is held by the blocked work, so Save can be checked while the model reports it
        // is loading.
        rig.model->loadForEditing();
        QVERIFY(rig.model->isLoading());
        QVERIFY(!rig.dialog->saveButton()->isEnabled());
        loading.set_value();
        rig.settle();
        QVERIFY(rig.dialog->saveButton()->isEnabled());
        // The stored env.TOKEN value appears in the environment editor as the line TOKEN=abc.
        QCOMPARE(rig.dialog->envEditor()->toPlainText(), QStringLiteral("TOKEN=abc"));

        // openCreate replaces both the edit form and its dialog with a new API-key create form.
        rig.openCreate(SecretKind::apiKey);
        QTest::keyClicks(qobject_cast<QLineEdit*>(rig.dialog->fieldEditor(QStringLiteral("title"))),
                         QStringLiteral("Resend"));
        auto* key = qobject_cast<SecretLineEdit*>(rig.dialog->fieldEditor(QStringLiteral("key")));
        QTest::keyClicks(key->lineEdit(), QStringLiteral("re_123"));
        std::promise<void> saving = rig.holdWork();
        // Return in the secret field submits the form; with work blocked, the save stays running
        // and Save is disabled.
        QTest::keyClick(key->lineEdit(), Qt::Key_Return);
        QVERIFY(rig.model->isSaving());
        QVERIFY(!rig.dialog->saveButton()->isEnabled());
        saving.set_value();
        rig.settle();
        // Once the save finishes, onDone has fired once, the sheet is hidden, and its secret field
        // has been emptied.
        QCOMPARE(rig.doneCalls, 1);
        QVERIFY(!rig.dialog->isVisible());
        QVERIFY(key->lineEdit()->text().isEmpty());
    }

    // The line under the code editor counts what the model reads.
    void codeCountLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");

        QStringList ten;
        for (int i = 0; i < 10; ++i) {
            // The first two of the ten lines carry the "[x] " prefix, which the expected count
            // reads as marked used.
            ten << (i < 2 ? QStringLiteral("[x] ") : QString()) + QStringLiteral("abcd-%1").arg(1000 + i);
        }
        QTest::newRow("ten, two used") << ten.join(u'\n') << QStringLiteral("10 codes found · 2 marked used");
        QTest::newRow("three") << QStringLiteral("111111\n222222\n333333") << QStringLiteral("3 codes found");
        QTest::newRow("none") << QStringLiteral("hello world") << QStringLiteral("No codes found");
    }

    void codeCountLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, count);

        FormDialogRig rig;
        rig.openCreate(SecretKind::recoveryCodes);
        auto* codes = qobject_cast<CodeListEditor*>(rig.dialog->fieldEditor(QStringLiteral("codes")));
        // Setting the text updates the count line at once, with no events or settle needed.
        codes->editor()->setPlainText(text);
        QCOMPARE(codes->countLabel()->text(), count);
        // The Paste button reads this text through the dialog's clipboard lambda; the label then
        // reads 2 codes found in every row, whatever had been typed before.
        rig.clipboardText = QStringLiteral("111111\n222222");
        rig.dialog->findChild<QPushButton*>(QStringLiteral("pasteCodes"))->click();
        QCOMPARE(codes->countLabel()->text(), QStringLiteral("2 codes found"));
    }

    void strengthTones_data()
    {
        QTest::addColumn<double>("bits");
        QTest::addColumn<NamedColor>("tone");
        // The bounds sit at exactly 50 and 80 bits: 49.9 is still red, 50 turns orange, and 80
        // turns green.
        QTest::newRow("49") << 49.0 << NamedColor::red;
        QTest::newRow("49.9") << 49.9 << NamedColor::red;
        QTest::newRow("50") << 50.0 << NamedColor::orange;
        QTest::newRow("79") << 79.0 << NamedColor::orange;
        QTest::newRow("80") << 80.0 << NamedColor::green;
        QTest::newRow("129.5") << 129.5 << NamedColor::green;
    }

    void strengthTones()
    {
        QFETCH(double, bits);
        QFETCH(NamedColor, tone);
        QCOMPARE(PasswordGeneratorPopup::strengthTone(bits), tone);
    }

    // Each option change generates anew; Use Password fills the field and
    // the model, and closes the popup.
    void generatorFillsTheField()
    {
        FormDialogRig rig;
        rig.openCreate(SecretKind::login);
        auto* password = qobject_cast<SecretLineEdit*>(rig.dialog->fieldEditor(QStringLiteral("password")));
        // The generator popup opens as a child of the password editor and has a password ready at
        // once, 20 characters long by default.
        password->generateButton()->click();
        QPointer<PasswordGeneratorPopup> popup = password->findChild<PasswordGeneratorPopup*>();
        QVERIFY(popup && popup->isVisible());
        const QString first = popup->generated();
        QCOMPARE(first.size(), 20);

        // Turning lowercase off makes the popup generate a new password that has no lowercase
        // letters at all.
        popup->findChild<QCheckBox*>()->click(); // lowercase off
        QVERIFY(!popup->options().lowercase);
        QVERIFY(popup->generated() != first);
        QVERIFY(std::none_of(popup->generated().begin(), popup->generated().end(),
                             [](QChar c) { return c.isLower(); }));

        const QString chosen = popup->generated();
        popup->findChild<QPushButton*>(QStringLiteral("usePassword"))->click();
        // Events are let run so the popup can close; the QPointer check accepts it being either
        // deleted or hidden.
        QCoreApplication::processEvents();
        QVERIFY(!popup || !popup->isVisible());
        QCOMPARE(password->text(), chosen);
        // Use Password fills both the visible editor and the form model's value with the same
        // generated text.
        QCOMPARE(rig.model->value(QStringLiteral("password")), chosen);
    }
};

QTEST_MAIN(ItemFormDialogTest)
#include "ItemFormDialogTest.moc"
