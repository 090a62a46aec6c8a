/*
 * Builds a titled box of radio buttons stacked vertically. A QButtonGroup gives each button its
 * item index as its id, so checkedId() is the chosen index. mButtons holds the same buttons in the
 * same order for lookup by index.
 */
#include "convert/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelorin {

TRadioGroup::TRadioGroup(const QString &objectName, const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), mGroup(new QButtonGroup(this))
{
    setObjectName(objectName);
    // Mnemonic markers are stripped for screen readers; for example, "&Image Type" becomes "Image
    // Type".
    setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 6, 4);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        button->setObjectName(objectName + QStringLiteral("Item") + QString::number(i));
        button->setAccessibleName(QString(items.at(i)).remove(QLatin1Char('&')));
        mGroup->addButton(button, i);
        layout->addWidget(button);
        mButtons.append(button);
    }
    mGroup->setExclusive(true);
}

TRadioGroup::~TRadioGroup() = default;

int TRadioGroup::itemIndex() const
{
    // QButtonGroup returns -1 when no button is checked.
    return mGroup->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < mButtons.size()) {
        mButtons.at(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that for the moment of clearing.
    mGroup->setExclusive(false);
    for (QRadioButton *button : std::as_const(mButtons))
        button->setChecked(false);
    mGroup->setExclusive(true);
}

QRadioButton *TRadioGroup::item(int index) const
{
    // QList::value yields nullptr for an index outside the list instead of failing.
    return mButtons.value(index);
}

} // namespace pelorin
