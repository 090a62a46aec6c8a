#pragma once
// The one service through which everything that waits for a person passes: message
// boxes here (usable from the core), modal dialogs and system dialogs in dialogs.h.
// The real implementation shows Qt dialogs; tests install a scripted stand-in that
// records what was shown and answers from a script.

#include <QString>

namespace pelorin {

enum class MessageKind { Error, Information, Confirmation };

// Button sets as the program uses them. NoOk shows No and OK with OK the default.
enum class Buttons { Ok, OkCancel, YesNo, NoOk };

enum class Answer { Ok, Cancel, Yes, No };

class User
{
public:
    virtual ~User() = default;
    virtual Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &title) = 0;
};

// The one registry of the seam. The service in force is never null: without an installed
// one, a fallback stands in that prints the text to stderr and answers the safe button
// (OK where OK is the only button, else Cancel or No), so nothing is ever deleted or
// overwritten without a person saying so. The program installs the real service at
// start (installRealDialogs in dialogs.h).
User &user();
// Installs a service for both halves of the seam (a Dialogs serves the dialogs too);
// nullptr installs the fallback. Returns the service it replaces, so a stand-in can put
// it back.
User *setUser(User *service);

// Shorthands for the common boxes.
void showError(const QString &text, const QString &title = {});
void showInformation(const QString &text, const QString &title = {});
Answer askConfirmation(const QString &text, Buttons buttons, const QString &title = {});

} // namespace pelorin
