/*
 * A frame that shows a row of sunken plain-text panels, one per entry of the width list given at
 * construction. placePanels lays them out again whenever a width changes or the frame is resized.
 * setPanelText updates a panel's text and accessible name, then emits panelTextChanged. Panel
 * indices must lie between 0 and the panel count minus 1.
 */
#include "shell/panelstatusbar.h"

#include <QLabel>

namespace pelorin {

PanelStatusBar::PanelStatusBar(const QString &objectName, const QList<int> &widths, QWidget *parent)
    : QFrame(parent), mWidths(widths)
{
    setObjectName(objectName);
    for (int i = 0; i < widths.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(objectName + QStringLiteral("Panel") + QString::number(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        // Screen readers read a panel's current text as its name.
        label->setAccessibleDescription(QStringLiteral("Status Panel %1").arg(i));
        label->setAccessibleName(label->accessibleDescription());
        mPanels.append(label);
    }
    placePanels();
}

QString PanelStatusBar::panelText(int panel) const
{
    return mPanels.at(panel)->text();
}

void PanelStatusBar::setPanelText(int panel, const QString &text)
{
    QLabel *label = mPanels.at(panel);
    label->setText(text);
    const QString trimmed = text.trimmed();
    // Blank or whitespace-only text falls back to the "Status Panel n" description.
    label->setAccessibleName(trimmed.isEmpty() ? label->accessibleDescription() : trimmed);
    emit panelTextChanged(panel, text);
}

int PanelStatusBar::panelWidth(int panel) const
{
    return mWidths.at(panel);
}

void PanelStatusBar::setPanelWidth(int panel, int width)
{
    mWidths[panel] = width;
    placePanels();
}

void PanelStatusBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placePanels();
}

void PanelStatusBar::placePanels()
{
    // Panels sit side by side from the left; the last one takes what is left of the bar.
    int x = 0;
    for (int i = 0; i < mPanels.size(); ++i) {
        // For widths {100, 50} in a bar 300 wide, panel 0 gets x 0 and width 100, and panel 1 gets
        // x 100 and width max(50, 200) = 200. x advances by the stored width, not by the width
        // drawn.
        const int w = i + 1 == mPanels.size() ? std::max(mWidths.at(i), width() - x) : mWidths.at(i);
        mPanels.at(i)->setGeometry(x, 0, std::max(0, w), height());
        x += mWidths.at(i);
    }
}

} // namespace pelorin
