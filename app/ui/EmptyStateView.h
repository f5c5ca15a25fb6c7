#pragma once

#include "models/SymbolIcons.h"

#include <QWidget>

class QLabel;

namespace quillvane {

class SymbolLabel;

// What a column shows when it has nothing to list: a large symbol, a title
// and an optional line of explanation, centred.
class EmptyStateView : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyStateView(QWidget* parent = nullptr);

    // An empty description hides its line.
    void setContent(Symbol symbol, const QString& title, const QString& description = {});

    QString title() const;
    QString description() const;
    Symbol symbol() const;

private:
    SymbolLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
};

} // namespace quillvane
