// The main window's conversion handlers: thin calls into the shared command.

#include "convert/convertcommand.h"
#include "platform/error.h"
#include "shell/mainform.h"

#include <QAction>

namespace pelorin {

void TMainForm::Convert1Click()
{
    convertCommand(*this);
}

void TMainForm::connectConvertCommands()
{
    for (QAction *action : {Convert1, Convert2})
        connect(action, &QAction::triggered, this, guarded([this](bool) { Convert1Click(); }));
}

} // namespace pelorin
