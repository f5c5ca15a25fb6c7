/*
 * Implements retranslate: apply the texts once, then attach a filter object that reruns them on
 * each LanguageChange the widget receives.
 */
#include "ui/Retranslation.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace quillvane {

namespace {

class LanguageChangeFilter final : public QObject
{
public:
    // Parented to the widget, the filter is deleted with it, so `apply` never runs after the
    // widget is gone.
    LanguageChangeFilter(QWidget* widget, std::function<void()> apply)
        : QObject(widget)
        , m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the widget's own LanguageChange counts; returning false lets the widget still
        // handle the event.
        if (event->type() == QEvent::LanguageChange && watched == parent()) {
            m_apply();
        }
        return false;
    }

private:
    std::function<void()> m_apply;
};

} // namespace

void retranslate(QWidget* widget, std::function<void()> apply)
{
    apply();
    new LanguageChangeFilter(widget, std::move(apply));
}

} // namespace quillvane
