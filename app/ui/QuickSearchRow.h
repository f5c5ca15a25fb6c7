#pragma once

#include "models/DeploymentEnvironment.h"
#include "models/SecretItem.h"
#include "models/SymbolIcons.h"

#include <QWidget>

#include <optional>

namespace quillvane {

// One result of the quick-search panel: the kind's picture, the title, the
// service and user name below it, and a dot in the colour of the
// deployment environment. The highlighted row is drawn in the highlight
// colour. Hovering and clicking are reported; the panel decides.
class QuickSearchRow : public QWidget
{
    Q_OBJECT

public:
    explicit QuickSearchRow(QWidget* parent = nullptr);

    void setItem(const SecretItem& item);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    QString title() const { return m_title; }
    QString caption() const { return m_caption; }

    // "service · user", with those that are set and not empty.
    static QString captionOf(const SecretItem& item);
    // The smaller font of captions and the panel's footer.
    static QFont captionFont(const QFont& base);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void hovered();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Symbol m_symbol = Symbol::key;
    QString m_title;
    QString m_caption;
    std::optional<DeploymentEnvironment> m_environment;
    bool m_highlighted = false;
};

} // namespace quillvane
