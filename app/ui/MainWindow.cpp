#include "ui/MainWindow.h"

#include "ui/Retranslation.h"

#include <QCloseEvent>

namespace quillvane {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // Qt shows every title followed by the application's display name
    // ("Quillvane"), so a title holds only what comes before it.
    setCentralWidget(new QWidget(this));
    // Room for the three columns at their ideal widths.
    resize(1120, 720);
}

void MainWindow::markAsSoftwareTpmTryOut()
{
    retranslate(this, [this] { setWindowTitle(tr("try-out: software TPM")); });
}

void MainWindow::present()
{
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Only the desktop's close button hides the window; the close that
    // quitting sends to every window (not spontaneous) must go through, or
    // the application could never quit.
    if (!event->spontaneous()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    if (m_hidesOnClose) {
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        emit wentOutOfSight();
    }
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Minimising also hides the window on some desktops; that case has
    // already been reported by changeEvent.
    if (!isMinimized()) {
        emit wentOutOfSight();
    }
}

} // namespace quillvane
