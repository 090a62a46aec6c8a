// Bitmap operations: stretching a bitmap into a logical rectangle under a ternary
// raster operation, as far as QPainter's composition modes can express it.
#include "imaging/metafile/canvas.h"

#include <QPaintEngine>

#include <cmath>

namespace pelorin::metafile {

namespace {

// The ternary raster operations by their index (the high word's low byte).
enum RopIndex : quint8 {
    // Only these indices get special handling; any other index draws the bitmap with SourceOver.
    kBlackness = 0x00,
    kNotSrcErase = 0x11,
    kNotSrcCopy = 0x33,
    kSrcErase = 0x44,
    kDstInvert = 0x55,
    kPatInvert = 0x5A,
    kSrcInvert = 0x66,
    kSrcAnd = 0x88,
    kNop = 0xAA,
    kMergePaint = 0xBB,
    kMergeCopy = 0xC0,
    kSrcCopy = 0xCC,
    kSrcPaint = 0xEE,
    kPatCopy = 0xF0,
    kPatPaint = 0xFB,
    kWhiteness = 0xFF,
};

// Works on its own copy, so the caller's image is unchanged; invertPixels flips the colour
// channels and leaves alpha.
QImage inverted(QImage image)
{
    image.invertPixels();
    return image;
}

} // namespace

void Canvas::bitBlt(const QImage &image, const QRectF &dest, const QRectF &src, quint32 rop, bool useAlpha)
{
    // Bitmaps are not added to an open path bracket.
    if (mPathOpen)
        return;
    // The index is bits 16 to 23: 0x00CC0020 gives 0xCC, a plain copy.
    const quint8 index = quint8((rop >> 16) & 0xFF);
    // Without raster-op modes, some operations fall back to blend modes and pattern invert does
    // nothing.
    const bool rasterOps = mPainter.paintEngine() && mPainter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    QPainterPath area;
    area.addRect(dest.normalized());
    // A destination that tames to an empty path ends the call before any operation.
    const QPainterPath targetArea = tame(mapToTarget(area), true);
    if (targetArea.isEmpty())
        return;

    // These operations ignore the source bitmap, so they run even when the image is null.
    switch (index) {
    case kNop:
        return;
    case kBlackness:
        mPainter.fillPath(targetArea, Qt::black);
        return;
    case kWhiteness:
        mPainter.fillPath(targetArea, Qt::white);
        return;
    case kDstInvert:
        invertRegion(targetArea);
        return;
    case kPatCopy:
        drawTarget(targetArea, true, false, mDc.brush);
        return;
    case kPatInvert:
        if (rasterOps) {
            mPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            mPainter.fillPath(targetArea, qbrush(mDc.brush));
            mPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        return;
    case kPatPaint:
        drawTarget(targetArea, true, false, mDc.brush);
        return;
    default:
        break;
    }
    if (image.isNull())
        return;

    // An invalid src means the whole image. The rectangle is cut to the image's bounds, and an
    // empty result draws nothing.
    QRectF source = src.isValid() ? src.normalized() : QRectF(image.rect());
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty())
        return;
    // A mirrored destination mirrors the bitmap.
    QImage picture = image;
    // A negative destination width or height mirrors that axis. The source part is copied out and
    // mirrored, so drawImage sees an upright source rectangle.
    const bool flipX = dest.width() < 0, flipY = dest.height() < 0;
    if (flipX || flipY) {
        picture = image.copy(source.toAlignedRect()).mirrored(flipX, flipY);
        source = QRectF(picture.rect());
    }
    // Unless alpha is asked for, every operation but a plain copy drops the alpha channel, so
    // pixels combine by colour alone.
    if (!useAlpha && picture.hasAlphaChannel() && index != kSrcCopy)
        picture = picture.convertToFormat(QImage::Format_RGB32);

    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (index) {
    case kSrcCopy:
    case kMergeCopy:
        break;
    case kNotSrcCopy:
        picture = inverted(picture.convertToFormat(QImage::Format_RGB32));
        break;
    case kSrcAnd:
        // Without raster ops, Multiply, Lighten and Difference stand in for AND, OR and XOR.
        mode = rasterOps ? QPainter::RasterOp_SourceAndDestination : QPainter::CompositionMode_Multiply;
        break;
    case kSrcPaint:
        mode = rasterOps ? QPainter::RasterOp_SourceOrDestination : QPainter::CompositionMode_Lighten;
        break;
    case kSrcInvert:
        mode = rasterOps ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_Difference;
        break;
    case kSrcErase:
        mode = rasterOps ? QPainter::RasterOp_SourceAndNotDestination : QPainter::CompositionMode_SourceOver;
        break;
    case kNotSrcErase:
        mode = rasterOps ? QPainter::RasterOp_NotSourceAndNotDestination : QPainter::CompositionMode_SourceOver;
        break;
    case kMergePaint:
        picture = inverted(picture.convertToFormat(QImage::Format_RGB32));
        mode = rasterOps ? QPainter::RasterOp_SourceOrDestination : QPainter::CompositionMode_Lighten;
        break;
    default:
        break; // anything else: the bitmap as it is
    }

    mPainter.save();
    mPainter.setCompositionMode(mode);
    // Combined with the painter's existing transform, so dest stays in logical units.
    mPainter.setTransform(toTarget(), true);
    // Enlarged bitmaps keep their pixels, as the default stretch modes do; reduced
    // ones, and any in HALFTONE mode, are smoothed.
    const QRectF shown = mPainter.transform().mapRect(dest.normalized());
    const bool reduced = shown.width() < source.width() || shown.height() < source.height();
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, reduced || mDc.stretchMode == 4);
    mPainter.drawImage(dest.normalized(), picture, source);
    mPainter.restore();
}

void Canvas::drawImageTransformed(const QImage &image, const QTransform &imageToLogical)
{
    if (mPathOpen || image.isNull())
        return;
    // One transform from bitmap pixels to painter coordinates.
    const QTransform full = imageToLogical * toTarget();
    const QRectF box = full.mapRect(QRectF(image.rect()));
    // A bitmap whose mapped box is non-finite, or lies or reaches beyond 1e6 pixels, is skipped.
    if (!std::isfinite(box.width()) || !std::isfinite(box.height()) || std::abs(box.left()) > 1e6 ||
        std::abs(box.top()) > 1e6 || box.width() > 1e6 || box.height() > 1e6)
        return;
    mPainter.save();
    mPainter.setTransform(full, true);
    mPainter.drawImage(QPointF(0, 0), image);
    mPainter.restore();
}

} // namespace pelorin::metafile
