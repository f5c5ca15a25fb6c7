/*
 * A floating tool window that holds a QuickSearchView over the shared QuickSearchModel. present()
 * empties the query, takes the screen under the pointer (else the primary one), and sizes the
 * panel to its content. It then places the panel with placement() and gives the search field the
 * keyboard. dismiss() hides the panel and clears the model. Losing activation dismisses too, as do
 * the view's copy, open and Escape paths, before they act.
 */
#include "ui/QuickSearchPanel.h"

#include "models/QuickSearchModel.h"
#include "ui/QuickSearchView.h"
#include "ui/Retranslation.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace quillvane {

QuickSearchPanel::QuickSearchPanel(QuickSearchModel& model, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_model(model)
{
    retranslate(this, [this] { retranslateUi(); });
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    // The window follows its content: taller with more results.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_view = new QuickSearchView(m_model, this);
    layout->addWidget(m_view);

    // The view receives pointers to onCopy and onOpen, so handlers assigned after construction are
    // still the ones called.
    m_view->closeBeforeActing([this] { dismiss(); }, &onCopy, &onOpen);
}

QPoint QuickSearchPanel::placement(const QRect& availableGeometry, const QSize& panelSize)
{
    const int x = availableGeometry.x() + availableGeometry.width() / 2 - panelSize.width() / 2;
    // For a 1920 by 1080 area at the origin and a 600 px panel: x = 960 − 300 = 660, y =
    // lround(302.4) = 302.
    const int y = availableGeometry.y() + int(std::lround(availableGeometry.height() * 0.28));
    return {x, y};
}

void QuickSearchPanel::present()
{
    m_model.setQuery(QString());
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        setScreen(screen);
        // The layout is activated first, so adjustSize uses the size for the fresh, empty-query
        // results.
        layout()->activate();
        adjustSize();
        move(placement(screen->availableGeometry(), size()));
    }
    show();
    raise();
    activateWindow();
    m_view->searchField()->setFocus(Qt::PopupFocusReason);
}

void QuickSearchPanel::dismiss()
{
    hide();
    // present() searches again; a search now would read the whole vault
    // for nobody (this runs at every lock and at quitting).
    m_model.clear();
}

void QuickSearchPanel::toggle()
{
    if (isVisible()) {
        dismiss();
    } else {
        present();
    }
}

void QuickSearchPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Only losing activation while shown dismisses; gaining it does nothing.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        dismiss();
    }
}

void QuickSearchPanel::retranslateUi()
{
    setWindowTitle(tr("Quick Search"));
}

void QuickSearchPanel::mousePressEvent(QMouseEvent* event)
{
    // Frameless: the background is the handle to move it by.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        // Only the left button starts a move, and only once the panel has a native window.
        windowHandle()->startSystemMove();
    }
}

} // namespace quillvane
