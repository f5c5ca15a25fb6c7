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
// Return opens it, Escape dismisses. What those do is its host's: the
// floating panel (560 wide) or the tray panel (narrower, its own model).
// It follows the interface language and the palette as they change.
class QuickSearchView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fixedWidth = 560;

    explicit QuickSearchView(QuickSearchModel& model, QWidget* parent = nullptr, int width = fixedWidth);

    using ItemAction = std::function<void(const SecretItem&)>;

    ItemAction onCopy;
    ItemAction onOpen;
    std::function<void()> onDismiss;

    // For a host window that closes before it acts: copy and open run
    // `close`, then the host's `*copy` / `*open` (read when used, so the
    // host may set them later) with the chosen item kept by value, since
    // closing may replace the results; Escape runs `close`.
    void closeBeforeActing(const std::function<void()>& close, const ItemAction* copy, const ItemAction* open);

    QLineEdit* searchField() const { return m_search; }
    // The rows showing results, in order (hidden spare rows excluded).
    std::vector<QuickSearchRow*> visibleRows() const;
    // "No items yet" or "No matches" when there are no results, else empty.
    QString emptyText() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslateUi();
    // The secondary tones of the magnifier, the footer and the empty text.
    void applyTones();
    bool handleKey(const QKeyEvent& event);
    void showResults();
    void showEmptyText();
    void showHighlight();
    void copyRow(std::size_t row);

    QuickSearchModel& m_model;
    QLabel* m_magnifier = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_copyHint = nullptr;
    QLabel* m_openHint = nullptr;
    QLabel* m_authHint = nullptr;
    std::vector<QuickSearchRow*> m_rows; // as many as were ever needed; spare ones hidden
};

} // namespace quillvane
