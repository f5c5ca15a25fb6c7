#include "ui/MainWindow.h"

namespace quillvane {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // Qt shows every title followed by the application's display name
    // ("Quillvane"), so a title holds only what comes before it.
    setCentralWidget(new QWidget(this));
    resize(960, 640);
}

void MainWindow::markAsSoftwareTpmTryOut()
{
    setWindowTitle(tr("try-out: software TPM"));
}

} // namespace quillvane
