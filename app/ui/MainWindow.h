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

    // Says in the title that the vault key is held by a software TPM, so a
    // try-out profile is never mistaken for the real vault.
    void markAsSoftwareTpmTryOut();
};

} // namespace quillvane
