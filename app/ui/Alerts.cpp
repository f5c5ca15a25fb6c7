#include "ui/Alerts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quillvane {

namespace {

QMessageBox* makeAlert(QWidget* parent, const QString& title, const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box->setInformativeText(message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

} // namespace

QMessageBox* openErrorAlert(QWidget* parent, const QString& message, std::function<void()> closed)
{
    QMessageBox* box = makeAlert(parent, QCoreApplication::translate("Alerts", "Something went wrong"), message);
    box->setDefaultButton(box->addButton(QCoreApplication::translate("Alerts", "OK"), QMessageBox::AcceptRole));
    QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] {
        if (closed) {
            closed();
        }
    });
    box->open();
    return box;
}

QMessageBox* openPurgeConfirmation(QWidget* parent, const std::vector<QString>& titles,
                                   std::function<void()> confirmed, std::function<void()> closed)
{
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
    QMessageBox* box = makeAlert(parent, title, message);
    QPushButton* confirm = box->addButton(QCoreApplication::translate("Alerts", "Export Unencrypted File"),
                                          QMessageBox::DestructiveRole);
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
