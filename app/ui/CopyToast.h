#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QParallelAnimationGroup;

namespace quillvane {

class ClipboardService;

// The notice floating over the bottom edge of the main window's columns
// while a copied secret waits to be cleared: "Copied — clears in 45s". It
// slides in from the bottom edge while fading in, and out the same way.
// Clicks go through it to what lies below.
class CopyToast : public QWidget
{
    Q_OBJECT

public:
    // Floats over `host`, which it follows when resized.
    CopyToast(ClipboardService& clipboard, QWidget* host);

    // Whether the notice is shown or on its way in.
    bool isShowing() const { return m_showing; }
    QString text() const;

    static constexpr int bottomMargin = 16;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void animate(bool in);
    QPoint restingPosition() const;
    QPoint hiddenPosition() const;

    ClipboardService& m_clipboard;
    QPointer<QWidget> m_host;
    QLabel* m_label = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QParallelAnimationGroup* m_animation = nullptr;
    bool m_showing = false;
};

} // namespace quillvane
