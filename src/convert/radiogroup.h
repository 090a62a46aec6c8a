#pragma once
// TRadioGroup: a framed group of radio buttons with one chosen item, addressed by its
// index in item order. The buttons are named "<group>Item<index>" so tests and
// accessibility tools find each one.

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace pelorin {

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &objectName, const QString &caption, const QStringList &items, QWidget *parent = nullptr);
    ~TRadioGroup() override;

    // The index of the chosen item, or -1 when none is.
    int itemIndex() const;
    // Chooses the item at index; an index outside the items clears the choice.
    void setItemIndex(int index);
    QRadioButton *item(int index) const;
    int count() const { return int(mButtons.size()); }

private:
    QButtonGroup *mGroup;
    QList<QRadioButton *> mButtons;
};

} // namespace pelorin
