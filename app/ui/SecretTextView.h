#pragma once

#include <QTextLayout>
#include <QWidget>

#include "models/SecretBytes.h"

#include <functional>

namespace quillvane {

// A revealed secret value: monospaced, wrapped to the width, selectable
// with the mouse and the keyboard (Ctrl+A, Ctrl+C), optionally drawn in the
// revealed box (rounded, with a yellow border).
//
// It keeps the text in one QString (and, for several lines, one copy laid
// out), shared with nothing but its own text layout, and overwrites those
// buffers whenever the text is replaced or cleared and when the view goes.
// Nothing else (no label, no accessible text) receives a copy. Copying a
// selection goes only through the copy handler (the clipboard service,
// which marks the copy secret and clears it again); without one there is
// no copying.
class SecretTextView : public QWidget
{
    Q_OBJECT

public:
    explicit SecretTextView(QWidget* parent = nullptr);
    ~SecretTextView() override;

    // Takes the text over; the previous one is overwritten.
    void setText(QString text);
    void clear();
    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The revealed box around the text (on by default).
    void setFramed(bool framed);
    // Draws the text struck through (a used recovery code).
    void setStruckOut(bool struckOut);

    QString selectedText() const;

    // Where a copied selection goes; unset, Copy is unavailable.
    void setCopyHandler(std::function<void(SecretBytes)> handler) { m_copyHandler = std::move(handler); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void release();
    QMargins padding() const;
    // Lays the text out for `width` into `layout`; returns its height.
    qreal layOut(QTextLayout& layout, int width) const;
    void relayout();
    int positionAt(const QPoint& point) const;
    void selectAll();
    void copySelection() const;

    QString m_text;
    QString m_shown; // m_text with line separators, when it has line feeds
    QTextLayout m_layout;
    bool m_framed = true;
    bool m_struckOut = false;
    int m_anchor = 0;   // selection start, a text position
    int m_position = 0; // selection end
    std::function<void(SecretBytes)> m_copyHandler;
};

} // namespace quillvane
