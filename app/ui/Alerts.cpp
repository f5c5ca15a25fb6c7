/*
 * Builds the main window's alerts on one shared warning box. makeAlert sets the title, the
 * message, a minimum text width, delete-on-close and window modality. Each opener then adds its
 * buttons, connects finished to its callbacks and opens the box without blocking. The export
 * confirmation is openDestructiveConfirmation with a fixed action text.
 */
#include "ui/Alerts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace quillvane {

namespace {

// QMessageBox wraps the informative text to about the width of a short
// title, so a one-sentence message broke after every few words.
constexpr int minimumTextWidth = 360;

QMessageBox* makeAlert(QWidget* parent, const QString& title, const QString& message)
{
    // The title serves as both the window title and the box's main text, with the message beneath
    // it as informative text.
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box->setInformativeText(message);
    // The box fixes its own size from its layout, so the floor goes there:
    // an empty row in the texts' column, as wide as the floor.
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    // The spacer is added only when the layout is a grid and the informative label is found in it;
    // otherwise the box keeps Qt's own width.
    if (const int index = grid && text ? grid->indexOf(text) : -1; index >= 0) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // A new bottom row in the label's column, minimumTextWidth wide and zero high, sets a
        // floor on that column's width without adding height.
        grid->addItem(new QSpacerItem(minimumTextWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), column);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

} // namespace

QMessageBox* openErrorAlert(QWidget* parent, const QString& message, std::function<void()> closed)
{
    QMessageBox* box = makeAlert(parent, QCoreApplication::translate("Alerts", "Something went wrong"), message);
    box->setDefaultButton(box->addButton(QCoreApplication::translate("Alerts", "OK"), QMessageBox::AcceptRole));
    // The box is the connection's context, so the connection and its captured callback go away
    // when the box is deleted on close.
    QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] {
        if (closed) {
            closed();
        }
    });
    // open() shows the box window-modal and returns at once; the answer arrives later through
    // finished.
    box->open();
    return box;
}

QMessageBox* openPurgeConfirmation(QWidget* parent, const std::vector<QString>& titles,
                                   std::function<void()> confirmed, std::function<void()> closed)
{
    // A single title is quoted by name. Any other count uses the %n plural form: three titles give
    // "Delete 3 items permanently?", and an empty list also takes this branch.
    const QString title =
        titles.size() == 1
            ? QCoreApplication::translate("Alerts", "Delete “%1” permanently?").arg(titles.front())
            : QCoreApplication::translate("Alerts", "Delete %n items permanently?", nullptr, int(titles.size()));
    const QString consequence = QCoreApplication::translate("Alerts", "Secrets and history cannot be recovered.");
    QMessageBox* box = makeAlert(parent, title, consequence);
    QPushButton* destroy =
        box->addButton(QCoreApplication::translate("Alerts", "Delete Permanently"), QMessageBox::DestructiveRole);
    destroy->setAccessibleDescription(consequence);
    // Return must not destroy anything.
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    QObject::connect(box, &QDialog::finished, box,
                     [box, destroy, confirmed = std::move(confirmed), closed = std::move(closed)] {
                         // Escape or Cancel leaves a clickedButton other than destroy, so only
                         // that button runs confirmed; closed runs either way, after it.
                         if (box->clickedButton() == destroy && confirmed) {
                             confirmed();
                         }
                         if (closed) {
                             closed();
                         }
                     });
    box->open();
    return box;
}

QMessageBox* openExportConfirmation(QWidget* parent, const QString& title, const QString& message,
                                    std::function<void()> confirmed)
{
    return openDestructiveConfirmation(parent, title, message,
                                       QCoreApplication::translate("Alerts", "Export Unencrypted File"),
                                       std::move(confirmed));
}

QMessageBox* openDestructiveConfirmation(QWidget* parent, const QString& title, const QString& message,
                                         const QString& action, std::function<void()> confirmed)
{
    QMessageBox* box = makeAlert(parent, title, message);
    QPushButton* confirm = box->addButton(action, QMessageBox::DestructiveRole);
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    QObject::connect(box, &QDialog::finished, box, [box, confirm, confirmed = std::move(confirmed)] {
        if (box->clickedButton() == confirm && confirmed) {
            confirmed();
        }
    });
    box->open();
    return box;
}

} // namespace quillvane
