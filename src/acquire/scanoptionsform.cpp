/*
 * Builds a scanner's settings dialog from the device's option list. reload walks the options and
 * opens a group box for each Group option. makeField creates one widget per remaining option by
 * its type and constraint and wires it to apply. apply sends the value to the device, shows any
 * refusal and queues one reload on the event loop. Every field is then rebuilt from the device's
 * values after the signal that caused the change has returned. mReloadQueued folds several changes
 * made before that into a single rebuild.
 */
#include "acquire/scanoptionsform.h"

#include "acquire/scandevice.h"
#include "platform/error.h"
#include "platform/user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace pelorin {

namespace {

// The suffix starts with a space so it can be appended straight to a number. Unit::None gives an
// empty string.
QString unitSuffix(ScanOption::Unit unit)
{
    switch (unit) {
    case ScanOption::Unit::Pixel:
        return QStringLiteral(" px");
    case ScanOption::Unit::Bit:
        return QStringLiteral(" bit");
    case ScanOption::Unit::Millimetre:
        return QStringLiteral(" mm");
    case ScanOption::Unit::Dpi:
        return QStringLiteral(" dpi");
    case ScanOption::Unit::Percent:
        return QStringLiteral(" %");
    case ScanOption::Unit::Microsecond:
        return QStringLiteral(" \u00b5s");
    case ScanOption::Unit::None:
        break;
    }
    return {};
}

QString numberText(double value, ScanOption::Type type)
{
    // Fixed values keep up to six significant digits, so 25.4 stays "25.4". Other types are
    // truncated through qint64, so 300.0 becomes "300".
    return type == ScanOption::Type::Fixed ? QString::number(value, 'g', 6) : QString::number(qint64(value));
}

} // namespace

TScanOptionsForm::TScanOptionsForm(ScanDevice &device, QWidget *owner) : QDialog(owner), mDevice(device)
{
    setObjectName(QStringLiteral("ScanOptionsForm"));
    setWindowTitle(QStringLiteral("Scan Settings - %1").arg(device.name()));
    setProperty("helpContext", 11);
    auto *layout = new QVBoxLayout(this);
    mScroll = new QScrollArea(this);
    // With the widget resizable and no horizontal bar, the content takes the viewport's width and
    // scrolls only vertically.
    mScroll->setWidgetResizable(true);
    mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(mScroll, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *scan = buttons->addButton(QStringLiteral("Scan"), QDialogButtonBox::AcceptRole);
    scan->setObjectName(QStringLiteral("ScanButton"));
    scan->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 520);
    // The first set of fields is built here, after mScroll exists, because reload reads and
    // replaces its widget.
    reload();
}

TScanOptionsForm::~TScanOptionsForm() = default;

void TScanOptionsForm::reload()
{
    // Cleared first, so a change made through the new fields can queue another rebuild.
    mReloadQueued = false;
    // On the first call there is no content yet, so the position starts at 0. Later rebuilds keep
    // the user's scroll position.
    const int scrollPosition = mScroll->widget() ? mScroll->verticalScrollBar()->value() : 0;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    QGroupBox *group = nullptr;
    QFormLayout *form = nullptr;
    // group and form are captured by reference, so each later field lands in the most recently
    // started group.
    auto startGroup = [&](const QString &title) {
        group = new QGroupBox(title, content);
        form = new QFormLayout(group);
        column->addWidget(group);
    };
    for (const ScanOption &option : mDevice.options()) {
        if (option.type == ScanOption::Type::Group) {
            startGroup(option.title);
            continue;
        }
        // Arrays (gamma tables and the like) and options the user cannot set are left out.
        if (option.count > 1 || (option.name.isEmpty() && option.type != ScanOption::Type::Button))
            continue;
        // Options that come before any Group option go into one untitled group, created on the
        // first such option.
        if (!form)
            startGroup(QString());
        QWidget *field = makeField(option, group);
        // makeField returns null for a type it has no widget for, and such an option gets no row.
        if (!field)
            continue;
        field->setObjectName(option.name);
        field->setToolTip(option.description);
        // Inactive or read-only options are still listed but disabled.
        field->setEnabled(option.active && option.settable);
        // Check boxes and buttons show their own title, so they take a whole row with no label.
        if (option.type == ScanOption::Type::Button || option.type == ScanOption::Type::Bool)
            form->addRow(field);
        else
            form->addRow(option.title + QLatin1Char(':'), field);
    }
    column->addStretch(1);
    mScroll->setWidget(content); // deletes the previous fields
    // Restores the position saved before setWidget replaced the old content.
    mScroll->verticalScrollBar()->setValue(scrollPosition);
}

QWidget *TScanOptionsForm::makeField(const ScanOption &option, QWidget *parent)
{
    const int index = option.index;
    const QVariant value = mDevice.value(index);
    switch (option.type) {
    case ScanOption::Type::Bool: {
        auto *box = new QCheckBox(option.title, parent);
        box->setChecked(value.toBool());
        connect(box, &QCheckBox::toggled, this, [this, index](bool on) { apply(index, on); });
        return box;
    }
    case ScanOption::Type::Button: {
        auto *button = new QPushButton(option.title, parent);
        // A button press carries no value, so an empty QVariant is sent.
        connect(button, &QPushButton::clicked, this, [this, index] { apply(index, QVariant()); });
        return button;
    }
    case ScanOption::Type::String: {
        if (option.constraint == ScanOption::Constraint::StringList) {
            auto *list = new QComboBox(parent);
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            list->setMinimumContentsLength(12);
            list->addItems(option.strings);
            // indexOf gives -1 when the device's value is not in the list, which leaves the combo
            // box with no selection.
            list->setCurrentIndex(int(option.strings.indexOf(value.toString())));
            // activated fires only on a user's choice, not on setCurrentIndex above, so filling
            // the list sends nothing to the device.
            connect(list, &QComboBox::activated, this, [this, index, list](int) { apply(index, list->currentText()); });
            return list;
        }
        auto *edit = new QLineEdit(value.toString(), parent);
        connect(edit, &QLineEdit::editingFinished, this, [this, index, edit] {
            // isModified stops a field that was only entered and left from sending its unchanged
            // text again.
            if (edit->isModified())
                apply(index, edit->text());
        });
        return edit;
    }
    case ScanOption::Type::Int:
    case ScanOption::Type::Fixed: {
        const double current = value.toDouble();
        if (option.constraint == ScanOption::Constraint::WordList) {
            auto *list = new QComboBox(parent);
            for (double word : option.words)
                list->addItem(numberText(word, option.type) + unitSuffix(option.unit), word);
            // findData compares against the double stored with each item. A current value that is
            // not among the words gives -1 and no selection.
            list->setCurrentIndex(list->findData(current));
            connect(list, &QComboBox::activated, this, [this, index, list](int) { apply(index, list->currentData()); });
            return list;
        }
        const bool ranged = option.constraint == ScanOption::Constraint::Range;
        if (option.type == ScanOption::Type::Int) {
            auto *spin = new QSpinBox(parent);
            // Without a Range constraint the box spans every int. A range is truncated to int, so
            // 50.0 to 1200.0 becomes 50 to 1200.
            spin->setRange(ranged ? int(option.minimum) : std::numeric_limits<int>::min(),
                           ranged ? int(option.maximum) : std::numeric_limits<int>::max());
            // A step that is zero or negative falls back to 1.
            spin->setSingleStep(ranged && option.step > 0 ? int(option.step) : 1);
            spin->setSuffix(unitSuffix(option.unit));
            // The value is set before valueChanged is connected, so the starting value never
            // reaches apply.
            spin->setValue(int(current));
            // With keyboard tracking off, valueChanged fires on Enter or focus loss rather than on
            // each keystroke, so typing 600 does not send 6 and 60 first.
            spin->setKeyboardTracking(false);
            connect(spin, &QSpinBox::valueChanged, this, [this, index](int v) { apply(index, v); });
            return spin;
        }
        auto *spin = new QDoubleSpinBox(parent);
        // Values are shown to two decimals, so a device value of 215.9 reads 215.90.
        spin->setDecimals(2);
        // Without a Range constraint, Fixed fields are limited to -32768 through 32767.
        spin->setRange(ranged ? option.minimum : -32768.0, ranged ? option.maximum : 32767.0);
        spin->setSingleStep(ranged && option.step > 0 ? option.step : 1.0);
        spin->setSuffix(unitSuffix(option.unit));
        spin->setValue(current);
        spin->setKeyboardTracking(false);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, index](double v) { apply(index, v); });
        return spin;
    }
    case ScanOption::Type::Group:
        break;
    }
    return nullptr;
}

void TScanOptionsForm::apply(int index, const QVariant &value)
{
    const OptionResult result = mDevice.setValue(index, value);
    if (!result.ok())
        showError(result.error);
    // Show the device's own values again: it may have rounded this one, refused it, or
    // changed others with it. The fields are rebuilt after the signal that got here has
    // returned, since it comes from one of them.
    if (!mReloadQueued) {
        // Set before the timer starts, so further changes before it fires add no second reload.
        mReloadQueued = true;
        // Because the dialog is the timer's context, the queued rebuild is dropped if the dialog
        // is destroyed before it fires.
        QTimer::singleShot(0, this, guarded([this] { reload(); }));
    }
}

} // namespace pelorin
