/*
 * Shared helpers for imgtool commands. PrintedMessages installs itself as the user service for its
 * lifetime and prints each message instead of showing a box. The option helpers remove what they
 * consume from args, so the remaining arguments can be parsed next.
 */
#include "imgtoolsupport.h"

#include "imaging/displaydepth.h"

#include <cstdio>

namespace imgtool {

PrintedMessages::PrintedMessages()
{
    mPrevious = pelorin::setUser(this);
}

PrintedMessages::~PrintedMessages()
{
    pelorin::setUser(mPrevious);
}

pelorin::Answer PrintedMessages::message(pelorin::MessageKind, const QString &text, pelorin::Buttons buttons,
                                         const QString &)
{
    ++mCount;
    printLine(text);
    return buttons == pelorin::Buttons::YesNo ? pelorin::Answer::Yes : pelorin::Answer::Ok;
}

std::optional<QString> takeOption(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    args.removeAt(at);
    // After the name is removed, its value sits at the same index. For {"a", "--x"}, at is 1 and
    // size becomes 1, so the result is an empty string.
    if (at >= args.size())
        return QString();
    return args.takeAt(at);
}

bool takeFlag(QStringList &args, const QString &name)
{
    // Removes every occurrence of the flag; true if there was at least one.
    return args.removeAll(name) > 0;
}

bool applyDisplayDepth(QStringList &args)
{
    const std::optional<QString> value = takeOption(args, QStringLiteral("--display-depth"));
    if (!value)
        return true;
    bool ok = false;
    const int bits = value->toInt(&ok);
    if (!ok || bits < 1 || bits > 64)
        return false;
    pelorin::setScreenBitsOverride(bits);
    return true;
}

int pictureDepth(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
        // A palette of 2 colours gives 1 bit, 16 gives 4, and 17 or more gives 8.
        return image.colorCount() <= 2 ? 1 : image.colorCount() <= 16 ? 4 : 8;
    case QImage::Format_Grayscale8:
        return 8;
    default:
        return image.hasAlphaChannel() ? 32 : 24;
    }
}

void printLine(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushing makes each line appear at once, even when stdout is a pipe.
    std::fflush(stdout);
}

} // namespace imgtool
