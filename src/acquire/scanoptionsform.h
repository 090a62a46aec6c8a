#pragma once
// TScanOptionsForm: the settings of one scanner, built from the options the device
// describes: scan mode, resolution, scan area and every other option it lets the user
// set, each shown by its type (check box, number field, list, text field, button) and
// grouped as the device groups them. A change goes to the device at once; when the
// device refuses it, its text is shown and the fields show the device's values again.
// Scan accepts the dialog, Cancel rejects it. Each field carries the option's name as
// its object name.

#include <QDialog>

class QScrollArea;
class QWidget;

namespace pelorin {

class ScanDevice;
struct ScanOption;

class TScanOptionsForm : public QDialog
{
    Q_OBJECT
public:
    TScanOptionsForm(ScanDevice &device, QWidget *owner);
    ~TScanOptionsForm() override;

    // Builds the fields again from the device's options (after a change that affects others).
    void reload();

private:
    QWidget *makeField(const ScanOption &option, QWidget *parent);
    void apply(int index, const QVariant &value);

    ScanDevice &mDevice;
    QScrollArea *mScroll = nullptr;
    bool mReloadQueued = false;
};

} // namespace pelorin
