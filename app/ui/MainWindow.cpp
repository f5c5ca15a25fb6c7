#include "ui/MainWindow.h"

namespace quillvane {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quillvane"));
    setCentralWidget(new QWidget(this));
    resize(960, 640);
}

} // namespace quillvane
