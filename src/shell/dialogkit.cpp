/*
 * Small helpers the dialogs share. setHint and addMenuItem put one text into both the tool tip and
 * the status tip. placeButtonRow names, hints and places a row of equal-sized buttons.
 * fixClientSize and centreOnScreen fix a window's size and place it. setPopupMenu opens a menu
 * where the window was right-clicked, and DigitKeyFilter, used as an event filter, lets only
 * digits into an edit, up to a length.
 */
#include "shell/dialogkit.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace pelorin {

void setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QAction *addMenuItem(QMenu *menu, const QString &objectName, const QString &caption, const QString &hint)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(objectName);
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

void placeButtonRow(std::initializer_list<RowButton> buttons, int y, int width, int height)
{
    for (const RowButton &b : buttons) {
        b.button->setObjectName(QString::fromLatin1(b.name));
        setHint(b.button, QString::fromLatin1(b.hint));
        b.button->setGeometry(b.x, y, width, height);
        // With auto-default off, focusing one of these buttons does not make it take Enter from
        // the dialog's default button.
        b.button->setAutoDefault(false);
    }
}

void fixClientSize(QWidget *window, int width, int height)
{
    window->setFixedSize(width, height);
    // A window that cannot change size offers only its close box.
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint) |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
}

void centreOnScreen(QWidget *window)
{
    // Falls back to the primary screen when the window has no screen yet; with no screen at all
    // the window is not moved.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // frameGeometry includes the title bar, so the whole frame is centred within the screen's
    // available area.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void setPopupMenu(QWidget *window, QMenu *menu)
{
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(window, &QWidget::customContextMenuRequested, menu,
                     [window, menu](const QPoint &pos) { menu->popup(window->mapToGlobal(pos)); });
}

DigitKeyFilter::DigitKeyFilter(QObject *parent, int maxLength) : QObject(parent), mMaxLength(maxLength) {}

bool DigitKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning false lets the key reach the edit, so editing and dialog keys keep working.
        return false;
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    // Control with a letter types a control character (paste, cut, select all...).
    if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        return true;
    const QString text = key->text();
    if (text.isEmpty())
        return false; // arrows, Home, End, function keys: they type nothing
    // The text must be a single character from '0' to '9'; any other text, such as 'a' or a
    // composed multi-character string, is swallowed.
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    if (!digit)
        return true;
    if (mMaxLength > 0) {
        // With mMaxLength 4 and "1234" in the edit, a fifth digit is swallowed, even when selected
        // text would be replaced. A watched object that is not a QLineEdit has no length limit.
        if (const auto *edit = qobject_cast<QLineEdit *>(watched); edit && edit->text().size() >= mMaxLength)
            return true;
    }
    return false;
}

} // namespace pelorin
