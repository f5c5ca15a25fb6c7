#pragma once

#include <QMainWindow>

namespace quillvane {

// The application's one main window. Empty for now; the screens are added
// into its central widget.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace quillvane
