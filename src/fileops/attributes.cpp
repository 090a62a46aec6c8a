#include "fileops/attributes.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace pelorin {

namespace {

constexpr char kName[] = "user.DOSATTRIB";

// The stored record: either the text form or a binary record with the offset of its
// 32-bit attribute field.
struct Stored
{
    QByteArray raw;
    quint32 attributes = 0;
    int binaryOffset = -1; // -1: text form (or nothing stored)
    bool present = false;
};

Stored readStored(const QByteArray &path)
{
    Stored stored;
    char buffer[256];
    const ssize_t size = ::getxattr(path.constData(), kName, buffer, sizeof buffer);
    if (size <= 0)
        return stored;
    stored.raw = QByteArray(buffer, size);
    stored.present = true;
    if (stored.raw.startsWith("0x") || stored.raw.startsWith("0X")) {
        bool ok = false;
        const QByteArray digits = stored.raw.mid(2).split('\0').value(0);
        stored.attributes = digits.toUInt(&ok, 16);
        if (!ok)
            stored.present = false;
        return stored;
    }
    // The binary record: a 16-bit version, the same again as the union's level, then the
    // version's information; versions 1 and 2 start with the attributes, later ones with
    // a word of valid flags before them.
    if (size >= 8) {
        const quint16 version = qFromLittleEndian<quint16>(buffer);
        const int offset = version == 1 || version == 2 ? 4 : (version >= 3 && version <= 5 ? 8 : -1);
        if (offset >= 0 && size >= offset + 4) {
            stored.binaryOffset = offset;
            stored.attributes = qFromLittleEndian<quint32>(buffer + offset);
            return stored;
        }
    }
    stored.present = false; // a form we do not know: left alone
    stored.raw.clear();
    return stored;
}

} // namespace

std::optional<quint16> readFileAttributes(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return std::nullopt;
    const Stored stored = readStored(name);
    quint16 word = quint16(stored.attributes & 0xffff) & ~attr::ReadOnly;
    if (!(st.st_mode & S_IWUSR))
        word |= attr::ReadOnly;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
        word |= attr::Hidden;
    return word;
}

bool writeFileAttributes(const QString &path, quint16 word)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return false;
    bool ok = true;

    const bool readOnly = word & attr::ReadOnly;
    if (readOnly != !(st.st_mode & S_IWUSR)) {
        const mode_t mode = readOnly ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
        ok = ::chmod(name.constData(), mode & 07777) == 0;
    }

    // The read-only bit lives in the permissions only.
    Stored stored = readStored(name);
    const quint32 wanted = (stored.attributes & 0xffff0000u) | (word & ~attr::ReadOnly);
    if (stored.present ? wanted == stored.attributes : wanted == 0)
        return ok;
    QByteArray value;
    if (stored.binaryOffset >= 0) {
        value = stored.raw;
        qToLittleEndian<quint32>(wanted, value.data() + stored.binaryOffset);
    } else {
        value = "0x" + QByteArray::number(wanted, 16);
        value.append('\0');
    }
    if (::setxattr(name.constData(), kName, value.constData(), size_t(value.size()), 0) != 0)
        ok = false;
    return ok;
}

bool ResetFileAttributes(const QString &name)
{
    const std::optional<quint16> old = readFileAttributes(name);
    if (!old)
        return false;
    const quint16 word = quint16((*old & ~(attr::ReadOnly | attr::Hidden | attr::System)) | attr::Archive);
    if (word != *old)
        writeFileAttributes(name, word);
    return true;
}

} // namespace pelorin
