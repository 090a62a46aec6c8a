/*
 * Sends status-tip texts to one chosen handler and sets the tool-tip delay. A single HintRouter is
 * created on first use, owned by the application and installed as an application-wide event
 * filter. It passes each StatusTip event's text to the handler last given to routeHints, for as
 * long as that handler's owner object exists. setHintPause puts a proxy over the application style
 * that answers the tool-tip wake-up delay.
 */
#include "shell/hints.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStatusTipEvent>

namespace pelorin {

namespace {

class HintRouter : public QObject
{
public:
    QPointer<QObject> owner;
    std::function<void(const QString &)> handler;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StatusTip && owner && handler) {
            // The same tip travels up the parent chain; pass it on once per widget it reaches.
            handler(static_cast<QStatusTipEvent *>(event)->tip());
        }
        // Returns the base filter's result, so the tip is never consumed and still reaches its
        // widgets.
        return QObject::eventFilter(watched, event);
    }
};

HintRouter *router()
{
    // The QPointer becomes null if the router is destroyed, for example along with qApp, and the
    // next call then creates and installs a new one.
    static QPointer<HintRouter> instance;
    if (!instance) {
        instance = new HintRouter;
        instance->setParent(qApp);
        qApp->installEventFilter(instance);
    }
    return instance;
}

class HintPauseStyle : public QProxyStyle
{
public:
    HintPauseStyle(QStyle *base, int pause) : QProxyStyle(base), mPause(pause) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return mPause;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    int mPause;
};

} // namespace

// Replaces any earlier owner and handler: only one receives hints at a time.
void routeHints(QObject *owner, std::function<void(const QString &)> handler)
{
    HintRouter *r = router();
    r->owner = owner;
    r->handler = std::move(handler);
}

void setHintPause(int milliseconds)
{
    // When the proxy is already in place, only its delay changes, so repeated calls do not stack
    // proxies. Otherwise a new proxy over the default style is set, and the application takes
    // ownership of it.
    if (auto *current = dynamic_cast<HintPauseStyle *>(QApplication::style())) {
        current->mPause = milliseconds;
        return;
    }
    QApplication::setStyle(new HintPauseStyle(nullptr, milliseconds));
}

} // namespace pelorin
