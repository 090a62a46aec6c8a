/*
 * Gives assistive technology an interface for the toolkit's plain buttons that reads role, name,
 * state and actions from the live button at every call. installAccessibleButtons registers
 * clickingButtonFactory once. The framework then asks that factory about each object; it answers
 * only for four button class names and returns null for everything else. A button with no
 * accessible name is named by its caption without mnemonic ampersands.
 */
#include "shell/accessiblebutton.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QPushButton>
#include <QRadioButton>

namespace pelorin {

namespace {

// "&Open" reads "Open"; "&&" stands for one ampersand.
QString withoutMnemonic(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Trace: "&Open" skips the '&' and keeps 'O', giving "Open"; "A&&B" skips the first '&'
        // and keeps the second, giving "A&B". A trailing '&' has nothing after it and is kept.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption.at(i);
    }
    return text;
}

class ClickingButton final : public QAccessibleWidget
{
public:
    explicit ClickingButton(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::PushButton) {}

    // Decided at each call: a button may be made checkable after it was first looked at.
    QAccessible::Role role() const override
    {
        // A checkable radio button reports RadioButton, and any other checkable button reports
        // CheckBox. A button that is not checkable reports PushButton.
        if (!button()->isCheckable())
            return QAccessible::PushButton;
        return qobject_cast<QRadioButton *>(button()) ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // An accessible name set on the button wins; the caption is used only when that name is
        // empty.
        if (t == QAccessible::Name && text.isEmpty())
            text = withoutMnemonic(button()->text());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        // Only push buttons can be default; for the other classes the flag stays as the base state
        // left it.
        if (auto *push = qobject_cast<QPushButton *>(button()))
            s.defaultButton = push->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        // A disabled button lists no actions, not even the base ones, and doAction ignores any
        // that arrive for it.
        if (!button()->isEnabled())
            return {};
        QStringList names{pressAction()};
        if (button()->isCheckable())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (!button()->isEnabled())
            return;
        if (actionName == pressAction() || actionName == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *clickingButtonFactory(const QString &className, QObject *object)
{
    // Only the toolkit's plain button classes; a button of its own making (a tab bar's
    // scroll arrow, an edit's clear button) keeps the toolkit's interface.
    static const QStringList kClasses{QStringLiteral("QToolButton"), QStringLiteral("QPushButton"),
                                      QStringLiteral("QCheckBox"), QStringLiteral("QRadioButton")};
    if (!kClasses.contains(className))
        return nullptr;
    // Returning null for an object that is not a QAbstractButton leaves it to the framework's
    // other factories.
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return new ClickingButton(button);
    return nullptr;
}

} // namespace

void installAccessibleButtons()
{
    static bool installed = false;
    // The static flag keeps a second call from registering the same factory twice.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(clickingButtonFactory);
}

} // namespace pelorin
