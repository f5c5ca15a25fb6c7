#pragma once

#include <QMainWindow>

namespace quillvane {

// The application's one main window. Closing it never destroys it: with a
// tray icon it hides (the application keeps running there), without one it
// minimises, so it can always be reached again. The screens are added into
// its central widget.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Says in the title that the vault key is held by a software TPM, so a
    // try-out profile is never mistaken for the real vault.
    void markAsSoftwareTpmTryOut();

    // Hide on close (a tray icon is there to bring it back) or minimise.
    void setHidesOnClose(bool hides) { m_hidesOnClose = hides; }

    // Brings the window back from hidden or minimised, in front and focused.
    void present();

signals:
    // The window was hidden or minimised: the application is out of sight.
    void wentOutOfSight();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_hidesOnClose = true;
};

} // namespace quillvane
