/*
 * Runs MessageBoxStartupAlertPresenter's real modal alert and plays the user with a 10 ms timer
 * that keeps polling for the active modal widget and then acts on it. present() blocks until the
 * box is answered, so every check comes after it returns, using values the timer's lambda captured
 * by reference. One test reads the icon, texts, buttons and the informative label's format before
 * clicking; the other only presses Escape.
 */
#include "ui/MessageBoxStartupAlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace quillvane;

// The real alert, answered by a timer that plays the user.
class MessageBoxStartupAlertPresenterTest : public QObject
{
    Q_OBJECT

private slots:
    void showsACriticalAlertWithOneQuitButton()
    {
        // The markup in the path makes the plain-text check meaningful: as rich text, the label
        // would render <b> as bold rather than show it.
        const QString informative = QStringLiteral("Can't open the vault database at /tmp/<b>x</b>/zem-secret.db: file is not a database");
        const StartupAlert alert{QStringLiteral("Quillvane can't open the vault"), informative, QStringLiteral("Quit")};

        bool answered = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        QString informativeText;
        QStringList buttons;
        bool informativeIsPlain = false;

        QTimer answer;
        answer.setInterval(10);
        // Fires every 10 ms until a modal box exists, then stops itself so it acts on the box only
        // once.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            answer.stop();
            icon = box->icon();
            text = box->text();
            informativeText = box->informativeText();
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
            }
            // The label showing the informative text verbatim is the one whose format is checked.
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() == informative) {
                    informativeIsPlain = label->textFormat() == Qt::PlainText;
                }
            }
            answered = true;
            // The single Quit button is the first one; clicking it ends present().
            box->buttons().constFirst()->click();
        });
        answer.start();

        MessageBoxStartupAlertPresenter().present(alert);

        QVERIFY(answered);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(text, alert.messageText);
        QCOMPARE(informativeText, informative);
        QCOMPARE(buttons, QStringList{QStringLiteral("Quit")});
        QVERIFY(informativeIsPlain);
    }

    void escapeAnswersQuitToo()
    {
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                answer.stop();
                // Escape on the box, with no button clicked, must still end the modal loop.
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        answer.start();
        // Returns, which is all the launch needs.
        MessageBoxStartupAlertPresenter().present({QStringLiteral("heading"), QStringLiteral("details"), QStringLiteral("Quit")});
        // A stopped timer shows the box was found and answered before present() returned.
        QVERIFY(!answer.isActive());
    }
};

QTEST_MAIN(MessageBoxStartupAlertPresenterTest)
#include "MessageBoxStartupAlertPresenterTest.moc"
