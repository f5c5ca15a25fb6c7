#include "ui/MessageBoxStartupAlertPresenter.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace quillvane {

void MessageBoxStartupAlertPresenter::present(const StartupAlert& alert)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QStringLiteral("Quillvane"));
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    // The path and the error are plain text: a file name that looks like
    // markup must not be rendered as such. setTextFormat covers only the
    // main text, so the informative label is set by hand.
    box.setTextFormat(Qt::PlainText);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
    }
    QPushButton* quit = box.addButton(alert.quitButtonText, QMessageBox::AcceptRole);
    box.setDefaultButton(quit);
    // Escape and the window's close button answer the same: there is
    // nothing to do but quit.
    box.setEscapeButton(quit);
    box.exec();
}

} // namespace quillvane
