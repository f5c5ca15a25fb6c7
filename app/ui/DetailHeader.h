#pragma once

#include "models/SecretItem.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace quillvane {

// The top of the detail pane: the kind's picture, the title, and below it
// the kind, the environment (with its coloured dot) and, in the Trash, a
// red "In Trash"; on the right the item's buttons: Favorite or Unfavorite,
// Edit and Move to Trash, or in the Trash Restore and Delete Permanently.
class DetailHeader : public QWidget
{
    Q_OBJECT

public:
    explicit DetailHeader(QWidget* parent = nullptr);

    void setItem(const SecretItem& item, bool inTrash);


signals:
    void favoriteClicked();
    void editClicked();
    void trashClicked();
    void restoreClicked();
    void deleteClicked();

private:
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_kind = nullptr;
    QLabel* m_dot = nullptr;
    QLabel* m_environment = nullptr;
    QLabel* m_trashMark = nullptr;
    QToolButton* m_favorite = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_trash = nullptr;
    QToolButton* m_restore = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace quillvane
