/*
 * A popup frame that generates passwords from PasswordGenerator options. m_options is the one
 * source of truth. Each control builds a changed copy and passes it to setOptions, which drops
 * equal options, otherwise stores them, mirrors them into the controls with signals blocked and
 * regenerates. showOptions also feeds the options' entropy to the strength bar and bits label. Use
 * Password or Return emits passwordChosen and closes, and WA_DeleteOnClose then destroys the
 * popup.
 */
#include "ui/PasswordGeneratorPopup.h"

#include "common/SecretText.h"
#include "ui/SecretTextView.h"
#include "ui/WidgetStyle.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillvane {

namespace {

// Full scale of the strength bar: entropy at or above it fills the whole track.
constexpr double maxBits = 128;

} // namespace

// The strength bar: a rounded track filled to bits / 128 in the tone of
// the strength.
class StrengthBar : public QWidget
{
public:
    using QWidget::QWidget;

    void setBits(double bits)
    {
        m_bits = bits;
        update();
    }

    QSize sizeHint() const override { return {200, 6}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track = QRectF(rect()).adjusted(0, 0.5, 0, -0.5);
        const qreal radius = track.height() / 2;
        painter.setBrush(palette().color(QPalette::Mid));
        painter.drawRoundedRect(track, radius, radius);
        // Share of the track filled: 64 bits on a 200 px track gives 0.5, so 100 px; zero or
        // negative bits draw no fill.
        const qreal fraction = std::clamp(m_bits, 0.0, maxBits) / maxBits;
        if (fraction > 0) {
            QRectF filled = track;
            // At least as wide as tall, so a tiny share still draws a full round cap: 1 bit on a
            // 200 by 5 px track gives 1.56 px, raised to 5.
            filled.setWidth(std::max(track.height(), track.width() * fraction));
            // The tone takes the unclamped bits; above 128 it is green either way.
            painter.setBrush(color(PasswordGeneratorPopup::strengthTone(m_bits), palette()));
            painter.drawRoundedRect(filled, radius, radius);
        }
    }

private:
    double m_bits = 0;
};

PasswordGeneratorPopup::PasswordGeneratorPopup(QWidget* anchor, PasswordGenerator::RandomSource random)
    : QFrame(anchor, Qt::Popup)
    , m_anchor(anchor)
    , m_random(std::move(random))
{
    // The popup frees itself on close, so callers must not use their pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(fixedWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto* passwordRow = new QHBoxLayout;
    passwordRow->setSpacing(8);
    m_password = new SecretTextView(this);
    m_password->setObjectName(QStringLiteral("generatedPassword"));
    m_password->setFramed(false);
    auto* regenerate = iconButton(Symbol::arrowClockwise, tr("Regenerate"), tr("Regenerate"), this);
    regenerate->setObjectName(QStringLiteral("regenerate"));
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(regenerate, 0, Qt::AlignTop);
    layout->addLayout(passwordRow);

    auto* strengthRow = new QVBoxLayout;
    strengthRow->setSpacing(4);
    m_strength = new StrengthBar(this);
    m_strength->setFixedHeight(6);
    m_bits = new QLabel(this);
    m_bits->setFont(scaledFont(font(), 0.85));
    setTextTone(m_bits, NamedColor::secondary);
    strengthRow->addWidget(m_strength);
    strengthRow->addWidget(m_bits);
    layout->addLayout(strengthRow);

    auto* lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(8);
    m_lengthLabel = new QLabel(this);
    m_lengthLabel->setFixedWidth(90);
    m_length = new QSlider(Qt::Horizontal, this);
    // The slider spans exactly the generator's allowed lengths.
    m_length->setRange(int(PasswordGenerator::lengthRange.lowerBound), int(PasswordGenerator::lengthRange.upperBound));
    m_length->setSingleStep(1);
    m_length->setPageStep(4);
    lengthRow->addWidget(m_lengthLabel);
    lengthRow->addWidget(m_length, 1);
    layout->addLayout(lengthRow);

    m_lowercase = new QCheckBox(tr("Lowercase (a-z)"), this);
    m_uppercase = new QCheckBox(tr("Uppercase (A-Z)"), this);
    m_digits = new QCheckBox(tr("Digits (0-9)"), this);
    m_symbols = new QCheckBox(tr("Symbols (!@#…)"), this);
    m_excludeAmbiguous = new QCheckBox(tr("Exclude ambiguous (0 O 1 l I |)"), this);
    for (QCheckBox* toggle : {m_lowercase, m_uppercase, m_digits, m_symbols, m_excludeAmbiguous}) {
        layout->addWidget(toggle);
    }

    auto* use = new QPushButton(tr("Use Password"), this);
    use->setObjectName(QStringLiteral("usePassword"));
    use->setDefault(true);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(use);
    layout->addLayout(footer);

    // The controls take the starting options before any change signal is connected.
    showOptions();
    connect(regenerate, &QToolButton::clicked, this, &PasswordGeneratorPopup::regenerate);
    connect(m_length, &QSlider::valueChanged, this, [this](int length) {
        PasswordGenerator::Options next = m_options;
        next.length = length;
        setOptions(next);
    });
    // Each checkbox edits one bool member of a copy of the options, chosen by the pointer to
    // member `flag`.
    const auto bind = [this](QCheckBox* toggle, bool PasswordGenerator::Options::*flag) {
        connect(toggle, &QCheckBox::toggled, this, [this, flag](bool on) {
            PasswordGenerator::Options next = m_options;
            next.*flag = on;
            setOptions(next);
        });
    };
    bind(m_lowercase, &PasswordGenerator::Options::lowercase);
    bind(m_uppercase, &PasswordGenerator::Options::uppercase);
    bind(m_digits, &PasswordGenerator::Options::digits);
    bind(m_symbols, &PasswordGenerator::Options::symbols);
    bind(m_excludeAmbiguous, &PasswordGenerator::Options::excludeAmbiguous);
    // Kept so keyPressEvent can press the same button.
    m_use = use;
    connect(use, &QPushButton::clicked, this, [this] {
        // Emitted before close(), while the popup and its password still exist.
        emit passwordChosen(m_password->text());
        close();
    });
    // `this->` is needed because the local button named regenerate hides the member function here.
    this->regenerate();
}

PasswordGeneratorPopup::~PasswordGeneratorPopup() = default;

const QString& PasswordGeneratorPopup::generated() const
{
    return m_password->text();
}

NamedColor PasswordGeneratorPopup::strengthTone(double bits)
{
    // For example 49.9 bits is red, 50 orange, 79.9 orange and 80 green.
    if (bits < 50) {
        return NamedColor::red;
    }
    return bits < 80 ? NamedColor::orange : NamedColor::green;
}

void PasswordGeneratorPopup::setOptions(const PasswordGenerator::Options& options)
{
    // Equal options change nothing, so the current password stays.
    if (options == m_options) {
        return;
    }
    m_options = options;
    showOptions();
    regenerate();
}

void PasswordGeneratorPopup::showOptions()
{
    // Blocked so that setting the controls does not feed back into setOptions.
    const QSignalBlocker blockLength(m_length);
    m_length->setValue(int(m_options.length));
    m_lengthLabel->setText(tr("Length: %L1").arg(m_options.length));
    const std::pair<QCheckBox*, bool> toggles[] = {
        {m_lowercase, m_options.lowercase}, {m_uppercase, m_options.uppercase},
        {m_digits, m_options.digits},       {m_symbols, m_options.symbols},
        {m_excludeAmbiguous, m_options.excludeAmbiguous}};
    for (const auto& [toggle, on] : toggles) {
        const QSignalBlocker block(toggle);
        toggle->setChecked(on);
    }
    const double bits = PasswordGenerator::entropyBits(m_options);
    m_strength->setBits(bits);
    // The bits are truncated for the label: 77.9 shows as 77 bits.
    m_bits->setText(tr("%L1 bits").arg(std::int64_t(bits)));
}

void PasswordGeneratorPopup::regenerate()
{
    m_password->setText(toSecretText(PasswordGenerator::generate(m_options, m_random)));
}

void PasswordGeneratorPopup::keyPressEvent(QKeyEvent* event)
{
    // Return takes the password, as the default button of a sheet would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_use->click();
        return;
    }
    QFrame::keyPressEvent(event);
}

void PasswordGeneratorPopup::popUp()
{
    adjustSize();
    // Right edges aligned: the popup's left edge sits its own width left of the anchor's right
    // edge, 2 px below the anchor.
    QPoint position = m_anchor->mapToGlobal(QPoint(m_anchor->width() - width(), m_anchor->height() + 2));
    if (const QScreen* screen = m_anchor->screen()) {
        const QRect available = screen->availableGeometry();
        if (position.y() + height() > available.bottom()) {
            // No room below: above the button instead.
            position.setY(m_anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 2);
        }
        // Never left of the screen's left edge, so a popup wider than the screen starts at that
        // edge.
        const int rightmost = std::max(available.left(), available.right() - width());
        position.setX(std::clamp(position.x(), available.left(), rightmost));
        // After flipping above, the top is still kept on the screen.
        position.setY(std::max(position.y(), available.top()));
    }
    move(position);
    show();
    // The slider gets focus, so arrow keys change the length at once.
    m_length->setFocus(Qt::PopupFocusReason);
}

} // namespace quillvane
