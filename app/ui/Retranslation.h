#pragma once

#include <functional>

class QWidget;

namespace quillvane {

// Runs `apply` now and again each time `widget` is told the interface
// language changed (QEvent::LanguageChange, which Qt passes down to every
// widget when a translator is installed or removed), as long as the widget
// lives. `apply` sets the widget's texts with tr().
void retranslate(QWidget* widget, std::function<void()> apply);

} // namespace quillvane
