#pragma once

#include <QObject>

class QWidget;

namespace quillvane {

// For the launch benchmark (bench/ui): when QUILLVANE_FIRST_FRAME_FILE names
// a file, the first time `widget` has been painted and its window's backing
// store flushed, CLOCK_MONOTONIC in nanoseconds is written to that file as
// one line of text. Without the variable nothing is installed. The file
// holds that number alone; the probe removes itself after writing it.
class FirstFrameProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* environmentVariable = "QUILLVANE_FIRST_FRAME_FILE";

    static void installFromEnvironment(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstFrameProbe(QWidget& widget, QByteArray path);
    void write();

    QByteArray m_path;
    bool m_painted = false;
};

} // namespace quillvane
