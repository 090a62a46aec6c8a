// The scan window's commands: scan, choose the source, save, copy, print, exit, help.

#include "acquire/savetarget.h"
#include "acquire/scanform.h"
#include "acquire/scansource.h"
#include "imaging/clipboardexport.h"
#include "imaging/imageholders.h"
#include "output/sharedprinter.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/aboutbox.h"
#include "shell/help.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace pelorin {

void TScanForm::ScanItemClick()
{
    scanSource().acquire(imageHolders().scanComponent, this);
}

void TScanForm::SelectTwainItemClick()
{
    scanSource().select(this);
}

void TScanForm::SaveAs1Click()
{
    if (dialogs().exec(*SaveDialog1) != QDialog::Accepted)
        return;
    const QStringList chosen = SaveDialog1->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty() || QFileInfo(chosen.first()).isDir())
        return;
    const int entry = int(SaveDialog1->nameFilters().indexOf(SaveDialog1->selectedNameFilter())) + 1;
    const SaveTarget target = saveTarget(chosen.first(), entry);
    // The dialog asked about the name as typed; a different file under the name with the
    // format's extension is not replaced without asking either.
    if (target.path != chosen.first() && QFileInfo::exists(target.path) &&
        askConfirmation(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(target.path),
                        Buttons::YesNo, QStringLiteral("Save Image")) != Answer::Yes)
        return;
    imageHolders().scanComponent.write(target.format, target.path);
}

void TScanForm::ToClipboard1Click()
{
    CopyImageToClipboard(imageHolders().scanComponent);
}

void TScanForm::Print1Click()
{
    QPrinter &printer = sharedPrinter();
    if (!dialogs().printDialog(this, printer))
        return;
    printer.setDocName(QStringLiteral("Pelorin "));
    letMessagesRun();
    const Picture &picture = imageHolders().scanComponent.picture();
    if (picture.isEmpty())
        return;
    const QImage image = picture.toImage();
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("The printer could not start the print job"));
    // Three times the image's size in printer pixels, at the page's top-left corner,
    // each image pixel copied as it is.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, image.width() * 3, image.height() * 3), image);
    painter.end();
}

void TScanForm::PrintsetUp1Click()
{
    dialogs().printerSetup(this, sharedPrinter());
}

void TScanForm::Exit1Click()
{
    close();
}

void TScanForm::About1Click()
{
    TAboutBox box(this);
    dialogs().exec(box);
}

void TScanForm::Help2Click()
{
    help::contents();
}

void TScanForm::SearchHelpFile1Click()
{
    help::search();
}

void TScanForm::UsingHelpFiles1Click()
{
    help::helpOnHelp();
}

void TScanForm::WhatsThis1Click()
{
    help::context(11);
}

} // namespace pelorin
