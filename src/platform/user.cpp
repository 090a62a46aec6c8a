/*
 * Keeps the registry of the user service: a raw pointer to the installed service, backed by a
 * static fallback that writes each message to stderr and answers at once. The shorthands all go
 * through user(), so they follow whichever service was installed last.
 */
#include "platform/user.h"

#include <cstdio>
#include <utility>

namespace pelorin {

namespace {

// Maps each button set to the answer that changes nothing. For example, OkCancel gives Cancel, and
// NoOk gives No even though OK is its default.
Answer safeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::NoOk:
        return Answer::No;
    }
    // Reached only for a value outside the enum.
    return Answer::Cancel;
}

class FallbackUser final : public User
{
public:
    Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &) override
    {
        const char *tag = kind == MessageKind::Error         ? "error"
                          : kind == MessageKind::Information ? "information"
                                                             : "question";
        std::fprintf(stderr, "%s: %s\n", tag, qPrintable(text));
        return safeAnswer(buttons);
    }
};

FallbackUser fallback;
// Not owned: setUser stores the pointer as given, so an installed service must outlive its time in
// force.
User *current = nullptr;

} // namespace

User &user()
{
    return current ? *current : fallback;
}

User *setUser(User *service)
{
    // Returns the previous pointer, which is null when the fallback was in force.
    return std::exchange(current, service);
}

void showError(const QString &text, const QString &title)
{
    user().message(MessageKind::Error, text, Buttons::Ok, title);
}

void showInformation(const QString &text, const QString &title)
{
    user().message(MessageKind::Information, text, Buttons::Ok, title);
}

Answer askConfirmation(const QString &text, Buttons buttons, const QString &title)
{
    return user().message(MessageKind::Confirmation, text, buttons, title);
}

} // namespace pelorin
