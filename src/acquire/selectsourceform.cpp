/*
 * Fills a list with one entry per device, labelled by vendor and model with the device name in
 * parentheses. Each entry keeps the bare name in its user data, and chosenName reads that name
 * back from the current item.
 */
#include "acquire/selectsourceform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace pelorin {

TSelectSourceForm::TSelectSourceForm(const QList<ScanDeviceInfo> &devices, const QString &current, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectSourceForm"));
    setWindowTitle(QStringLiteral("Select Source"));
    setProperty("helpContext", 26);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Sources:"), this);
    layout->addWidget(label);
    SourceList = new QListWidget(this);
    SourceList->setObjectName(QStringLiteral("SourceList"));
    label->setBuddy(SourceList);
    for (const ScanDeviceInfo &device : devices) {
        // Joining and then trimming drops the separating space when vendor or model is missing. A
        // vendor-less "X" gives "X (name)", and when both are missing the name alone is shown.
        const QString model = QStringList{device.vendor, device.model}.join(QLatin1Char(' ')).trimmed();
        auto *item = new QListWidgetItem(
            model.isEmpty() ? device.name : model + QStringLiteral(" (") + device.name + QLatin1Char(')'), SourceList);
        item->setData(Qt::UserRole, device.name);
        // When several entries carry the current name, the last one becomes current.
        if (device.name == current)
            SourceList->setCurrentItem(item);
    }
    // Falls back to the first row. With no devices nothing is current, and chosenName returns an
    // empty string.
    if (!SourceList->currentItem() && SourceList->count() > 0)
        SourceList->setCurrentRow(0);
    layout->addWidget(SourceList, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click accepts with the clicked item already current, so chosenName returns that
    // entry.
    connect(SourceList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(360, 240);
}

TSelectSourceForm::~TSelectSourceForm() = default;

QString TSelectSourceForm::chosenName() const
{
    const QListWidgetItem *item = SourceList->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace pelorin
