/*
 * Moves pictures between the image component and QImage through a BMP file in the scratch
 * directory. Each bridge saves the working directory with a guard and switches to the scratch
 * directory, so that the bare names "$.$mp" and "$.bmp" resolve there. A ScratchFile removes the
 * file by its absolute path when the function returns or throws. BridgeToBitmap lets the component
 * write the BMP and decodes it with bmp::readFile; BridgeToComponent paints a picture onto a white
 * bitmap, saves it and names it to the target.
 */
#include "imaging/bridges.h"

#include "imaging/bmpdecoder.h"
#include "imaging/imagecomponent.h"
#include "imaging/imageholders.h"
#include "imaging/pictureholder.h"
#include "platform/error.h"
#include "platform/scratchdir.h"
#include "platform/workdir.h"

#include <QFile>
#include <QPainter>

namespace pelorin {

namespace {

// Removes a scratch file when the scope ends, on every path.
class ScratchFile
{
public:
    // Clearing any leftover file first means a stale file is never read back when the writer
    // produces nothing.
    explicit ScratchFile(QString path) : mPath(std::move(path)) { QFile::remove(mPath); }
    ~ScratchFile() { QFile::remove(mPath); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    const QString &path() const { return mPath; }

private:
    QString mPath;
};

} // namespace

QString bridgeDirectory()
{
    const QString dir = scratchDirectory();
    if (dir.isEmpty())
        throw Error(QStringLiteral("No scratch directory for temporary images"));
    return dir;
}

QImage BridgeToBitmap(ImageComponent &component)
{
    // Declared before the scratch file, so the file is removed first and the working directory
    // restored after it.
    const WorkingDirectoryGuard restore;
    const QString dir = bridgeDirectory();
    setWorkingDirectory(dir);
    // The absolute path serves removal and reading, while the writer gets the bare name relative
    // to the working directory just set.
    const ScratchFile scratch(includeBackslash(dir) + QStringLiteral("$.$mp"));
    if (!component.writeBmp(QStringLiteral("$.$mp")))
        return {};
    QFile file(scratch.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return bmp::readFile(file.readAll()).image;
}

void BridgeToComponent(const QString &fileName, QSize size, PictureHolder &picture, ImageComponent &target)
{
    const WorkingDirectoryGuard restore;
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    // Loaded before the directory switch, so fileName still resolves against the caller's working
    // directory.
    picture.loadFromFile(fileName);
    {
        // The painter ends with the block, so drawing is finished before the bitmap is saved.
        QPainter painter(&bitmap);
        picture.picture().drawStretched(painter, bitmap.rect());
    }
    const QString dir = bridgeDirectory();
    setWorkingDirectory(dir);
    const ScratchFile scratch(includeBackslash(dir) + QStringLiteral("$.bmp"));
    if (!bitmap.save(scratch.path(), "BMP"))
        throw Error(QStringLiteral("Cannot write %1").arg(scratch.path()));
    target.setImageName(QStringLiteral("$.bmp"));
}

void BridgeToComponent(const QString &fileName, QSize size)
{
    ImageHolders &holders = imageHolders();
    BridgeToComponent(fileName, size, holders.workPicture, holders.viewerComponent);
}

} // namespace pelorin
