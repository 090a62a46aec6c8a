#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace pelorin {

namespace {

// Stands in for the dialogs while the installed service serves only message boxes (or
// none is installed): every dialog is cancelled, every message goes to that service.
class CancellingDialogs final : public Dialogs
{
public:
    Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &title) override
    {
        return user().message(kind, text, buttons, title);
    }
    int exec(QDialog &) override { return QDialog::Rejected; }
    QString chooseDirectory(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    bool printDialog(QWidget *, QPrinter &) override { return false; }
    bool printerSetup(QWidget *, QPrinter &) override { return false; }
    bool fontDialog(QWidget *, QFont &) override { return false; }
};

// Both services are static objects, so setUser can keep a plain pointer to realDialogs for the
// whole run.
RealDialogs realDialogs;
CancellingDialogs cancellingDialogs;

} // namespace

Dialogs &dialogs()
{
    auto *service = dynamic_cast<Dialogs *>(&user());
    return service ? *service : cancellingDialogs;
}

void installRealDialogs()
{
    setUser(&realDialogs);
}

Answer RealDialogs::message(MessageKind kind, const QString &text, Buttons buttons, const QString &title)
{
    // The box is parented to the active window, or to none when no window is active, so it appears
    // over what the user is working on.
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    // An empty title falls back to the application name.
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    // Confirmation, the only other kind, gets the question icon.
    box.setIcon(kind == MessageKind::Error         ? QMessageBox::Critical
                : kind == MessageKind::Information ? QMessageBox::Information
                                                   : QMessageBox::Question);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Buttons::NoOk:
        // NoOk lists No first but makes OK the default, so pressing Enter answers Ok.
        box.setStandardButtons(QMessageBox::No | QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result reads as Cancel.
    default:
        return Answer::Cancel;
    }
}

int RealDialogs::exec(QDialog &dialog)
{
    return dialog.exec();
}

QString RealDialogs::chooseDirectory(QWidget *parent, const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QString RealDialogs::saveFileName(QWidget *parent, const QString &title, const QString &start, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, start, filter);
}

bool RealDialogs::printDialog(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool RealDialogs::printerSetup(QWidget *parent, QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool RealDialogs::fontDialog(QWidget *parent, QFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    // The caller's font changes only on acceptance; after a cancel it is left as it was.
    if (ok)
        font = chosen;
    return ok;
}

} // namespace pelorin
