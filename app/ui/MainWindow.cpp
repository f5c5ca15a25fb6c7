#include "ui/MainWindow.h"

namespace quillvane {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quillvane"));
    setCentralWidget(new QWidget(this));
    resize(960, 640);
}

void MainWindow::markAsSoftwareTpmTryOut()
{
    setWindowTitle(QStringLiteral("Quillvane \u2014 %1").arg(tr("try-out: software TPM")));
}

} // namespace quillvane
