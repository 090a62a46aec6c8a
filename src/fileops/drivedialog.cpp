/*
 * A fixed-size tool dialog with five caption and value label rows, an OK button, and a context
 * menu whose Close Window item uses Ctrl+C. Every time the dialog is shown, showEvent calls
 * FormActivate. FormActivate asks driveFigures about the working directory and writes the path,
 * the sizes in KBytes and the drive type into the value labels. The dialog is then centred on the
 * screen.
 */
#include "fileops/drivedialog.h"

#include "fileops/driveinfo.h"
#include "platform/workdir.h"
#include "shell/dialogkit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace pelorin {

TDriveDialog *DriveDialog = nullptr;

TDriveDialog::TDriveDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint), OkButton(new QPushButton(QStringLiteral("&OK"), this)),
      PopupMenu1(new QMenu(this))
{
    setObjectName(QStringLiteral("DriveDialog"));
    setWindowTitle(QStringLiteral("Drive Information"));
    setHint(this, QStringLiteral("Current Drive Information"));
    setModal(true);
    fixClientSize(this, 313, 214);

    // One entry per row: the member that receives the value label, the caption text and its
    // tooltip, and the value label's object name and tooltip.
    const struct
    {
        QLabel **value;
        const char *caption;
        const char *captionHint;
        const char *name;
        const char *valueHint;
    } rows[] = {
        {&Path, "Path", "Current Path", "Path", "Current Path"},
        {&Size, "Size", "Disk Size", "Size", "Disk Size"},
        {&Free, "Free Space", "Free Disk Space", "Free", "Free Space On Disk"},
        {&Used, "Space Used", "Used Disk Space", "Used", "Total Space Used On Disk"},
        {&Removable, "Drive Type", "Kind Of Drive", "Removable", "Kind Of Drive"},
    };
    // Rows start 14 pixels down and step by 30, so the fifth row sits at y 134, above the OK
    // button at 174.
    int y = 14;
    for (const auto &row : rows) {
        auto *caption = new QLabel(QString::fromLatin1(row.caption), this);
        setHint(caption, QString::fromLatin1(row.captionHint));
        caption->setGeometry(16, y, 90, 18);
        *row.value = new QLabel(this);
        (*row.value)->setObjectName(QString::fromLatin1(row.name));
        (*row.value)->setTextFormat(Qt::PlainText);
        setHint(*row.value, QString::fromLatin1(row.valueHint));
        (*row.value)->setGeometry(110, y, 195, 18);
        y += 30;
    }

    OkButton->setObjectName(QStringLiteral("OkButton"));
    setHint(OkButton, QStringLiteral("Click To Close"));
    OkButton->setDefault(true);
    OkButton->setGeometry(119, 174, 75, 27);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CloseWindow1 = addMenuItem(PopupMenu1, QStringLiteral("CloseWindow1"), QStringLiteral("&Close Window"),
                               QStringLiteral("Close Window"));
    CloseWindow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Window context keeps Ctrl+C working anywhere in the dialog. addAction registers it with the
    // dialog, so it works without the menu being open.
    CloseWindow1->setShortcutContext(Qt::WindowShortcut);
    addAction(CloseWindow1);
    connect(CloseWindow1, &QAction::triggered, this, &QDialog::accept);
    setPopupMenu(this, PopupMenu1);
}

TDriveDialog::~TDriveDialog() = default;

void TDriveDialog::FormActivate()
{
    const QString directory = workingDirectory();
    const DriveFigures figures = driveFigures(directory);
    const QString unit = QStringLiteral(" KBytes");
    Path->setText(directory);
    Size->setText(QString::number(figures.totalKBytes) + unit);
    Free->setText(QString::number(figures.freeKBytes) + unit);
    // Used is derived, not queried: with a total of 1000 and 250 free it shows "750 KBytes". When
    // the query fails, both figures are 0 and all three rows show "0 KBytes".
    Used->setText(QString::number(figures.totalKBytes - figures.freeKBytes) + unit);
    Removable->setText(figures.typeText);
}

void TDriveDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled after the base show, so each showing reflects the working directory at that moment;
    // centring comes last.
    FormActivate();
    centreOnScreen(this);
}

} // namespace pelorin
