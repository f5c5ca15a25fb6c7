/*
 * Lays out the detail pane's header: kind icon, selectable title, a caption line, and five tool
 * buttons whose clicks are forwarded as signals. The caption holds the kind, an environment dot
 * and name, and a trash mark. setItem() fills all of it from one item and switches the buttons.
 * Outside the Trash it shows Favorite, Edit and Move to Trash; in the Trash, Restore and Delete
 * Permanently. Icons and the dot are drawn at the widget's device pixel ratio so they stay sharp
 * on high-density screens.
 */
#include "ui/DetailHeader.h"

#include "models/EnvironmentVocabulary.h"
#include "models/KindVocabulary.h"
#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillvane {

namespace {

constexpr int kindIconSize = 30;
constexpr int dotSize = 8;
constexpr int buttonIconSize = 20;

// Draws a filled circle dotSize logical pixels wide into a pixmap sized in device pixels. At ratio
// 2 the pixmap holds 16×16 device pixels but lays out as 8×8.
QPixmap dot(const QColor& color, qreal pixelRatio)
{
    QPixmap pixmap(QSize(dotSize, dotSize) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // Cleared to transparent first so the corners outside the circle show the background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, dotSize, dotSize));
    return pixmap;
}

} // namespace

DetailHeader::DetailHeader(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(12);

    m_icon = new QLabel(this);
    // Six pixels larger than the icon, leaving three pixels of room on each side around the
    // centred picture.
    m_icon->setFixedSize(kindIconSize + 6, kindIconSize + 6);
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setFont(scaledFont(font(), 1.45, true));
    // The title can be selected and copied but not edited.
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_title->setWordWrap(true);
    text->addWidget(m_title);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(5);
    m_kind = new QLabel(this);
    m_dot = new QLabel(this);
    m_environment = new QLabel(this);
    // Its text is set once here; setItem() only shows or hides it.
    m_trashMark = new QLabel(tr("· In Trash"), this);
    for (QLabel* label : {m_kind, m_environment, m_trashMark}) {
        label->setFont(scaledFont(font(), 0.95));
    }
    setTextTone(m_kind, NamedColor::secondary);
    setTextTone(m_environment, NamedColor::secondary);
    setTextTone(m_trashMark, NamedColor::red);
    caption->addWidget(m_kind);
    caption->addWidget(m_dot);
    caption->addWidget(m_environment);
    caption->addWidget(m_trashMark);
    caption->addStretch(1);
    text->addLayout(caption);
    layout->addLayout(text, 1);

    // Each button's tooltip and accessible name share one text; setItem() replaces Favorite's with
    // Favorite or Unfavorite.
    m_favorite = iconButton(Symbol::star, tr("Favorite"), tr("Favorite"), this);
    m_edit = iconButton(Symbol::pencil, tr("Edit"), tr("Edit"), this);
    m_trash = iconButton(Symbol::trash, tr("Move to Trash"), tr("Move to Trash"), this);
    m_restore = iconButton(Symbol::arrowUturnBackward, tr("Restore"), tr("Restore"), this);
    m_delete = iconButton(Symbol::trashSlash, tr("Delete Permanently"), tr("Delete Permanently"), this);
    m_favorite->setObjectName(QStringLiteral("favorite"));
    m_edit->setObjectName(QStringLiteral("edit"));
    m_trash->setObjectName(QStringLiteral("trash"));
    m_restore->setObjectName(QStringLiteral("restore"));
    m_delete->setObjectName(QStringLiteral("deletePermanently"));
    for (QToolButton* button : {m_favorite, m_edit, m_trash, m_restore, m_delete}) {
        button->setIconSize(QSize(buttonIconSize, buttonIconSize));
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    connect(m_favorite, &QToolButton::clicked, this, &DetailHeader::favoriteClicked);
    connect(m_edit, &QToolButton::clicked, this, &DetailHeader::editClicked);
    connect(m_trash, &QToolButton::clicked, this, &DetailHeader::trashClicked);
    connect(m_restore, &QToolButton::clicked, this, &DetailHeader::restoreClicked);
    connect(m_delete, &QToolButton::clicked, this, &DetailHeader::deleteClicked);
}

void DetailHeader::setItem(const SecretItem& item, bool inTrash)
{
    // Requested at the logical icon size and the widget's current device pixel ratio.
    m_icon->setPixmap(symbolIcon(kindSymbol(item.kind)).pixmap(QSize(kindIconSize, kindIconSize), devicePixelRatioF()));
    m_title->setText(QString::fromStdString(item.title));
    m_kind->setText(kindSingularTitle(item.kind));
    // Without an environment, the dot and name keep whatever they held before but are hidden just
    // below.
    if (item.environment) {
        m_dot->setPixmap(dot(environmentColor(*item.environment), devicePixelRatioF()));
        m_environment->setText(environmentTitle(*item.environment));
    }
    m_dot->setVisible(item.environment.has_value());
    m_environment->setVisible(item.environment.has_value());
    m_trashMark->setVisible(inTrash);

    // A favourite shows a filled yellow star; otherwise an outline star in the palette's secondary
    // tone.
    m_favorite->setIcon(item.favorite ? symbolIcon(Symbol::starFill, color(NamedColor::yellow))
                                      : symbolIcon(Symbol::star, color(NamedColor::secondary, palette())));
    // The text names what a click would do.
    const QString favoriteText = item.favorite ? tr("Unfavorite") : tr("Favorite");
    m_favorite->setToolTip(favoriteText);
    m_favorite->setAccessibleName(favoriteText);
    // Exactly one of the two button sets is visible, chosen by inTrash.
    for (QToolButton* button : {m_favorite, m_edit, m_trash}) {
        button->setVisible(!inTrash);
    }
    m_restore->setVisible(inTrash);
    m_delete->setVisible(inTrash);
}

} // namespace quillvane
