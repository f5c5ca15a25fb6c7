#pragma once

#include <QString>

#include <functional>
#include <vector>

class QMessageBox;
class QWidget;

namespace quillvane {

// The main window's alerts, each window-modal over `parent` and deleted
// when closed. `closed` runs however the alert goes (a button, Escape, the
// vault locking).

// "Something went wrong" with the message and OK.
QMessageBox* openErrorAlert(QWidget* parent, const QString& message, std::function<void()> closed);

// "Delete “{title}” permanently?" for one item, "Delete {count} items
// permanently?" for several; the destructive "Delete Permanently" and
// Cancel. `confirmed` runs for Delete Permanently only, `closed` always
// after it.
QMessageBox* openPurgeConfirmation(QWidget* parent, const std::vector<QString>& titles,
                                   std::function<void()> confirmed, std::function<void()> closed);

// Before a step that cannot be undone: `title` and `message` with the
// destructive `action` button and Cancel (the default). `confirmed` runs
// for the action button only.
QMessageBox* openDestructiveConfirmation(QWidget* parent, const QString& title, const QString& message,
                                         const QString& action, std::function<void()> confirmed);

// Before a plain, unencrypted export (a .env file, a code list): the above
// with "Export Unencrypted File".
QMessageBox* openExportConfirmation(QWidget* parent, const QString& title, const QString& message,
                                    std::function<void()> confirmed);

} // namespace quillvane
