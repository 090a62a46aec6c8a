#pragma once
// TSelectSourceForm: the list of the scanners found, for choosing the one later scans
// use. Starts on the current choice (or the first device); OK takes the highlighted one.

#include "acquire/scandevice.h"

#include <QDialog>

class QListWidget;

namespace pelorin {

class TSelectSourceForm : public QDialog
{
    Q_OBJECT
public:
    TSelectSourceForm(const QList<ScanDeviceInfo> &devices, const QString &current, QWidget *owner);
    ~TSelectSourceForm() override;

    // The device name of the highlighted entry; empty when none is.
    QString chosenName() const;

    QListWidget *SourceList = nullptr;
};

} // namespace pelorin
