// Pelorin: browse, view and manage image files.

#include "platform/dialogs.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setOrganizationName(QStringLiteral("Korvel"));
    // No display name: the window system would append it to every window's title.

    pelorin::installRealDialogs();
    pelorin::createLongLivedWindows();
    pelorin::MainForm->show();
    const int code = QApplication::exec();
    pelorin::destroyLongLivedWindows();
    return code;
}
