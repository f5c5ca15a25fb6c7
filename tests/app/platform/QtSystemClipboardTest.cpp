#include "platform/QtSystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

using namespace quillvane;

// The QClipboard side in-process (the offscreen platform's clipboard);
// the X11 test sees the same from another client.
class QtSystemClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void secretIsOfferedAsTextWithTheMark()
    {
        QtSystemClipboard clipboard(*QGuiApplication::clipboard());
        clipboard.writeSecret(SecretBytes::fromText("s3cret ✓"));

        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        QVERIFY(offered);
        QVERIFY(offered->formats().contains(QStringLiteral("text/plain")));
        QCOMPARE(offered->data(QLatin1String(QtSystemClipboard::passwordManagerHintFormat)), QByteArray("secret"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("s3cret ✓"));
        QVERIFY(clipboard.holdsLastWrite());
    }

    // Each change counts once, ours included; ours is recognised until
    // something else is put there.
    void changesAndOwnership()
    {
        QClipboard& system = *QGuiApplication::clipboard();
        QtSystemClipboard clipboard(system);
        QVERIFY(!clipboard.holdsLastWrite());

        const auto start = clipboard.changeCount();
        clipboard.writeSecret(SecretBytes::fromText("ours"));
        QCOMPARE(clipboard.changeCount(), start + 1);
        QVERIFY(clipboard.holdsLastWrite());

        system.setText(QStringLiteral("theirs"));
        QCOMPARE(clipboard.changeCount(), start + 2);
        QVERIFY(!clipboard.holdsLastWrite());

        // The same text offered by someone else (a clipboard manager that
        // took our copy over) is still our text; the change is counted.
        clipboard.writeSecret(SecretBytes::fromText("ours"));
        system.setText(QStringLiteral("ours"));
        QCOMPARE(clipboard.changeCount(), start + 4);
        QVERIFY(clipboard.holdsLastWrite());

        clipboard.clear();
        QVERIFY(clipboard.changeCount() > start + 4);
        QVERIFY(!clipboard.holdsLastWrite());
        QVERIFY(system.text().isEmpty());
    }
};

QTEST_MAIN(QtSystemClipboardTest)
#include "QtSystemClipboardTest.moc"
