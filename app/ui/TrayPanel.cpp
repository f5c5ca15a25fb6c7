/*
 * Builds a frameless, always-on-top tool window for the tray: either a locked row with an unlock
 * button or a quick search over the items, above a row of link-style commands. showState picks the
 * visible parts from the session's lock state and fitContent makes the fixed-size layout resize
 * the window at once, after which placement puts it beside the anchor on its screen. Every command
 * hides the panel before acting, and losing activation hides it too except while an unlock is in
 * progress. Showing the panel while locked starts an unlock, and once unlocked the search runs and
 * takes the focus.
 */
#include "ui/TrayPanel.h"

#include "models/NamedColor.h"
#include "models/SymbolIcons.h"
#include "services/VaultSession.h"
#include "ui/QuickSearchView.h"
#include "ui/Retranslation.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillvane {

namespace {

// The panel's border; the content sits inside it.
constexpr int border = 1;
// The content is narrower than the panel by the one-pixel border on each side.
constexpr int contentWidth = TrayPanel::panelWidth - 2 * border;

// A command drawn as a link: only its text, in the palette's link colour,
// a little smaller than body text.
QToolButton* linkButton(const char* objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 0.92);
    button->setFont(font);
    return button;
}

} // namespace

TrayPanel::TrayPanel(VaultSession& session, ItemRepository items, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_session(session)
    , m_model(std::move(items), resultLimit, std::move(clock))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(border, border, border, border);
    // The window follows its content: the locked row, or the search with
    // up to five results.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_content = new QWidget(this);
    m_content->setFixedWidth(contentWidth);
    outer->addWidget(m_content);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_lockedRow = new QWidget(m_content);
    auto* lockedRow = new QHBoxLayout(m_lockedRow);
    lockedRow->setContentsMargins(12, 12, 12, 12);
    lockedRow->setSpacing(8);
    m_lockIcon = new QLabel(m_lockedRow);
    m_lockedText = new QLabel(m_lockedRow);
    m_lockedText->setObjectName(QStringLiteral("lockedText"));
    m_unlock = new QPushButton(m_lockedRow);
    m_unlock->setObjectName(QStringLiteral("unlockButton"));
    lockedRow->addWidget(m_lockIcon);
    lockedRow->addWidget(m_lockedText);
    lockedRow->addStretch(1);
    lockedRow->addWidget(m_unlock);
    layout->addWidget(m_lockedRow);

    m_search = new QuickSearchView(m_model, m_content, contentWidth);
    layout->addWidget(m_search);

    auto* line = new QFrame(m_content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto* commands = new QHBoxLayout;
    commands->setContentsMargins(10, 10, 10, 10);
    commands->setSpacing(12);
    m_lockNow = linkButton("lockNowButton", m_content);
    m_open = linkButton("openButton", m_content);
    m_settings = linkButton("settingsButton", m_content);
    m_quit = linkButton("quitButton", m_content);
    commands->addWidget(m_lockNow);
    commands->addWidget(m_open);
    commands->addWidget(m_settings);
    commands->addStretch(1);
    commands->addWidget(m_quit);
    layout->addLayout(commands);

    // Searches hide the panel before they copy or open, as every command below does.
    m_search->closeBeforeActing([this] { hide(); }, &onCopy, &onOpen);

    // Unlock does not hide the panel; changeEvent keeps it open while the prompt has the focus.
    connect(m_unlock, &QPushButton::clicked, &m_session, &VaultSession::unlock);
    connect(m_lockNow, &QToolButton::clicked, this, [this] {
        hide();
        m_session.lock();
    });
    connect(m_open, &QToolButton::clicked, this, [this] {
        hide();
        emit showWindowRequested();
    });
    connect(m_settings, &QToolButton::clicked, this, [this] {
        hide();
        emit settingsRequested();
    });
    connect(m_quit, &QToolButton::clicked, this, [this] {
        hide();
        emit quitRequested();
    });

    // Every change of lock state reshapes the panel; an unlock while it is shown moves the focus
    // to the search.
    connect(&m_session, &VaultSession::stateChanged, this, [this] {
        showState();
        if (isVisible() && !m_session.isLocked()) {
            focusSearch();
        }
    });
    connect(&m_session, &VaultSession::unlockInProgressChanged, this, [this] {
        // The button stays disabled while an unlock runs, so it cannot be clicked again until that
        // one ends.
        m_unlock->setEnabled(!m_session.unlockInProgress());
    });
    // The prompt had the focus; give it back so a click elsewhere hides
    // the panel again.
    connect(&m_session, &VaultSession::unlockFinished, this, [this] {
        if (isVisible()) {
            raise();
            activateWindow();
        }
    });

    retranslate(this, [this] { retranslateUi(); });
    applyTones();
    showState();
}

QPoint TrayPanel::placement(const QRect& anchor, const QSize& size, const QRect& available)
{
    // Centred on the anchor, below it when the panel fits, else above. Anchor (100,0) 24x24, panel
    // 300x200, screen (0,0) 1920x1040: center x 111 gives -39, clamped to 0; bottom 23 + 1 + 200
    // fits, so y = 24.
    const int x = anchor.center().x() - size.width() / 2;
    const bool roomBelow = anchor.bottom() + 1 + size.height() <= available.bottom() + 1;
    const int y = roomBelow ? anchor.bottom() + 1 : anchor.top() - size.height();
    // Keep the whole panel on the screen (a screen smaller than the panel
    // keeps its top-left corner).
    const int right = std::max(available.left(), available.right() + 1 - size.width());
    const int bottom = std::max(available.top(), available.bottom() + 1 - size.height());
    return {std::clamp(x, available.left(), right), std::clamp(y, available.top(), bottom)};
}

void TrayPanel::popUp(const QRect& anchor)
{
    // An empty anchor becomes a one-pixel rectangle at the pointer.
    m_anchor = anchor.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : anchor;
    // The screen under the anchor, else the primary; with neither, the panel is shown where it
    // was.
    QScreen* screen = QGuiApplication::screenAt(m_anchor.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    showState();
    if (screen) {
        setScreen(screen);
        // showState and adjustSize come first so place works from the size for the current lock
        // state.
        adjustSize();
        place();
    }
    show();
    raise();
    // The panel takes the activation, which changeEvent relies on: losing it later hides the
    // panel.
    activateWindow();
}

void TrayPanel::place()
{
    if (QScreen* shownOn = screen()) {
        move(placement(m_anchor, size(), shownOn->availableGeometry()));
    }
}

void TrayPanel::toggle(const QRect& anchor)
{
    if (isVisible()) {
        hide();
    } else {
        popUp(anchor);
    }
}

void TrayPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::ActivationChange:
        // The password prompt of an unlock takes the focus: stay for it.
        if (isVisible() && !isActiveWindow() && !m_session.unlockInProgress()) {
            hide();
        }
        break;
    case QEvent::PaletteChange:
        applyTones();
        break;
    default:
        break;
    }
}

void TrayPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shows coming from the window system are skipped; only a show() from the application
    // reshapes, focuses or starts an unlock.
    if (event->spontaneous()) {
        return;
    }
    showState();
    if (!m_session.isLocked()) {
        focusSearch();
    } else if (!m_session.unlockInProgress()) {
        // Opening the panel while locked asks at once.
        m_session.unlock();
    }
}

void TrayPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fewer or more results: opened above the icon, the panel keeps its
    // bottom edge on it.
    if (isVisible()) {
        place();
    }
}

void TrayPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrayPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A faint edge of the text colour stands out on light and dark alike.
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.25f);
    painter.setPen(edge);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TrayPanel::retranslateUi()
{
    m_lockedText->setText(tr("Vault is locked"));
    m_unlock->setText(tr("Unlock…"));
    m_lockNow->setText(tr("Lock Now"));
    m_open->setText(tr("Open"));
    m_settings->setText(tr("Settings…"));
    m_quit->setText(tr("Quit"));
}

void TrayPanel::applyTones()
{
    const QPalette& colors = palette();
    // The lock symbol is rendered as a 16-pixel pixmap from the current palette, which is why it
    // is made again on each palette change.
    m_lockIcon->setPixmap(symbolIcon(Symbol::lockFill, color(NamedColor::secondary, colors)).pixmap(16, 16));
    for (QToolButton* button : {m_lockNow, m_open, m_settings, m_quit}) {
        QPalette link = button->palette();
        // The link colour goes into ButtonText, the role the tool buttons draw their text with.
        link.setColor(QPalette::ButtonText, colors.color(QPalette::Link));
        button->setPalette(link);
    }
}

void TrayPanel::showState()
{
    const bool locked = m_session.isLocked();
    m_lockedRow->setVisible(locked);
    m_unlock->setEnabled(!m_session.unlockInProgress());
    m_search->setVisible(!locked);
    // Lock Now is hidden while locked; Open, Settings and Quit always stay.
    m_lockNow->setVisible(!locked);
    fitContent();
}

void TrayPanel::fitContent()
{
    // The new size at once, not a turn of the event loop later: the
    // layouts pass their changes up through posted requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TrayPanel::focusSearch()
{
    // The search runs before fitContent, so the new results are sized before the field takes the
    // focus.
    m_model.search();
    fitContent();
    m_search->searchField()->setFocus(Qt::PopupFocusReason);
}

} // namespace quillvane
