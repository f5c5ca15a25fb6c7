#pragma once

#include "models/SecretItem.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;

namespace quillvane {

class QuickSearchModel;
class QuickSearchRow;

// The content of the quick-search panel: the search field, the results
// and a footer naming the keys. Typing searches; Up and Down move the
// highlight round the results; Return copies the highlighted item, Ctrl+
// Return opens it, Escape dismisses. What those do is the panel's.
class QuickSearchView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fixedWidth = 560;

    explicit QuickSearchView(QuickSearchModel& model, QWidget* parent = nullptr);

    std::function<void(const SecretItem&)> onCopy;
    std::function<void(const SecretItem&)> onOpen;
    std::function<void()> onDismiss;

    QLineEdit* searchField() const { return m_search; }
    // The rows showing results, in order (hidden spare rows excluded).
    std::vector<QuickSearchRow*> visibleRows() const;
    // "No items yet" or "No matches" when there are no results, else empty.
    QString emptyText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(const QKeyEvent& event);
    void showResults();
    void showEmptyText();
    void showHighlight();
    void copyRow(std::size_t row);

    QuickSearchModel& m_model;
    QLineEdit* m_search = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_empty = nullptr;
    std::vector<QuickSearchRow*> m_rows; // as many as were ever needed; spare ones hidden
};

} // namespace quillvane
