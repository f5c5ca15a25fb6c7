#pragma once

#include "models/SecretKind.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace quillvane {

// The first step of a new item without a kind: "New Item" and one tile per
// kind (its picture above its name) in a grid, then Cancel. Tab, the arrow
// keys and Return or Space choose a tile without the mouse.
class KindChooser : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumTileWidth = 150;
    static constexpr int spacing = 12;

    explicit KindChooser(QWidget* parent = nullptr);

    // One per kind, in the order of the kinds.
    const std::vector<QAbstractButton*>& tiles() const { return m_tiles; }

signals:
    void kindChosen(SecretKind kind);
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_columns = 3;
    std::vector<QAbstractButton*> m_tiles;
};

} // namespace quillvane
