#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillvane {

class HotKeyManager;
struct HotKey;

// The control with which the user records a new quick-search shortcut: a
// button showing the combination that, clicked, waits for the next one
// typed in this application. A combination needs Ctrl, Alt or Super
// (Shift alone is not enough); Escape cancels. An accepted one is stored
// and registered at once. Below the button the control says when the
// combination does nothing (another application holds it), or, on a
// desktop without global shortcuts, which command to bind instead.
class HotKeyRecorder : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumButtonWidth = 110;

    explicit HotKeyRecorder(HotKeyManager& manager, QWidget* parent = nullptr);
    ~HotKeyRecorder() override;

    bool isRecording() const { return m_recording; }
    void startRecording();
    void stopRecording();

    QPushButton* button() const { return m_button; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Shown only when a registration was refused.
    QWidget* warning() const { return m_warning; }
    // Shown only where the desktop offers no global shortcuts.
    QLabel* advice() const { return m_advice; }

signals:
    void recordingChanged(bool recording);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Whether the key event is the recorder's (then it is swallowed).
    bool takesKey(const QKeyEvent& event) const;
    void record(const QKeyEvent& event);
    void accept(const HotKey& hotKey);
    void refresh();

    HotKeyManager& m_manager;
    QPushButton* m_button = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_warning = nullptr;
    QLabel* m_advice = nullptr;
    bool m_recording = false;
};

} // namespace quillvane
