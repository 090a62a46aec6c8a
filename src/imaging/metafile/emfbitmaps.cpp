// Bitmap records of the EMF player: block transfers with their raster operations,
// masks, alpha and transparent colours.
#include "imaging/metafile/emfrecords.h"

namespace pelorin::metafile {

// Every pixel whose mask pixel is unset, or lies outside the mask, becomes fully transparent. The
// mask origin is read at at and at + 4, and its bitmap fields from at + 12. Image pixel x meets
// mask pixel x - srcOrigin.x + maskOrigin.x: with srcOrigin (10, 0) and maskOrigin (0, 0), image
// pixel (10, 0) takes mask pixel (0, 0). A mask that fails to decode leaves the image unchanged.
QImage EmfPlayer::masked(QImage image, const ByteReader &in, qint64 at, QPoint srcOrigin)
{
    const QPoint maskOrigin(in.i32(at), in.i32(at + 4));
    const QImage mask = bitmap(in, in.u32(at + 12), in.u32(at + 16), in.u32(at + 20), in.u32(at + 24), 0);
    if (mask.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The offset is computed in 64 bits so origins near the 32-bit limits cannot overflow it.
        const qint64 my = qint64(y) - srcOrigin.y() + maskOrigin.y();
        for (int x = 0; x < image.width(); ++x) {
            const qint64 mx = qint64(x) - srcOrigin.x() + maskOrigin.x();
            // A mask pixel counts as set when its grey level is above 127. The bounds test comes
            // first, so pixel() is only asked for coordinates inside the mask.
            const bool set = mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height() &&
                             qGray(mask.pixel(int(mx), int(my))) > 127;
            if (!set)
                line[x] = 0;
        }
    }
    return image;
}

void EmfPlayer::blt(quint32 type, const ByteReader &in)
{
    if (type == kPlgBlt) {
        // A parallelogram: the bitmap's top-left, top-right and bottom-left corners.
        const QPointF p0 = pointAt(in, 24), p1 = pointAt(in, 32), p2 = pointAt(in, 40);
        const QRectF src(in.i32(48), in.i32(52), in.i32(56), in.i32(60));
        QImage image = bitmap(in, in.u32(96), in.u32(100), in.u32(104), in.u32(108), int(in.u32(92)));
        // A zero or negative source size would divide by zero in the transform below; such
        // records, and those with sides or offsets beyond 65535, draw nothing.
        if (image.isNull() || src.width() <= 0 || src.height() <= 0 || src.width() > 65535 || src.height() > 65535 ||
            std::abs(src.x()) > 65535 || std::abs(src.y()) > 65535)
            return;
        // A mask is applied only when its header size, at 16 bytes into the mask fields, is
        // nonzero.
        if (in.u32(128))
            image = masked(image, in, 112, src.topLeft().toPoint());
        // Source offset (w, 0) goes to p1 and (0, h) goes to p2, relative to p0. A 100 by 50
        // source with p0 (0, 0), p1 (200, 0) and p2 (0, 100) is scaled by 2 on both axes.
        const QTransform place((p1.x() - p0.x()) / src.width(), (p1.y() - p0.y()) / src.width(),
                               (p2.x() - p0.x()) / src.height(), (p2.y() - p0.y()) / src.height(), p0.x(), p0.y());
        // Only the part of the source inside the bitmap is copied. The translation below puts that
        // part back at its place within the source rectangle before the parallelogram mapping.
        const QRect part = src.toAlignedRect().intersected(image.rect());
        if (!part.isEmpty())
            mCanvas.drawImageTransformed(image.copy(part),
                                         QTransform::fromTranslate(part.x() - src.x(), part.y() - src.y()) * place);
        return;
    }
    switch (type) {
    case kBitBlt:
    case kStretchBlt:
    case kMaskBlt:
    case kAlphaBlend:
    case kTransparentBlt: {
        const QRectF dest(in.i32(24), in.i32(28), in.i32(32), in.i32(36));
        const quint32 rop = in.u32(40);
        const QPointF srcOrigin(in.i32(44), in.i32(48));
        const int usage = int(in.u32(80));
        const qint64 offBmi = in.u32(84), cbBmi = in.u32(88), offBits = in.u32(92), cbBits = in.u32(96);
        // BitBlt and MaskBlt never stretch, so their source is as large as the destination. The
        // other types read their source size at 100 when the record holds it.
        QSizeF srcSize = dest.size();
        if (type != kBitBlt && type != kMaskBlt && in.fits(100, 8))
            srcSize = QSizeF(in.i32(100), in.i32(104));
        // With no bitmap header there is no source. Only BitBlt and StretchBlt keep the record's
        // raster operation here.
        if (cbBmi == 0) {
            mCanvas.bitBlt({}, dest, {}, type == kBitBlt || type == kStretchBlt ? rop : 0x00AA0029);
            return;
        }
        // The source's transform maps source pixels; only its scale is honoured.
        QImage image = bitmap(in, offBmi, cbBmi, offBits, cbBits, usage, type == kAlphaBlend);
        if (image.isNull())
            return;
        quint32 effective = rop;
        if (type == kAlphaBlend) {
            // Bits 16 to 23 hold the constant alpha: 0x00800000 gives 128, an opacity of about
            // 0.5.
            const int constantAlpha = int((rop >> 16) & 0xFF);
            if (constantAlpha < 255) {
                image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                // Drawing the premultiplied image at reduced opacity into a transparent one scales
                // its colour and alpha alike.
                QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
                faded.fill(Qt::transparent);
                QPainter p(&faded);
                p.setOpacity(constantAlpha / 255.0);
                p.drawImage(0, 0, image);
                p.end();
                image = faded;
            }
            // Once transparency is in the image itself, the record's field is replaced by a fixed
            // operation.
            effective = 0x00CC0020;
        } else if (type == kTransparentBlt) {
            // rop holds the transparent colour.
            const QColor key = mCanvas.colorRef(rop);
            image = image.convertToFormat(QImage::Format_ARGB32);
            // Only the colour bits are compared, so alpha is ignored: with key 0xFF0000, a pixel
            // 0xFFFF0000 matches and becomes fully transparent.
            const QRgb k = key.rgb() & 0xFFFFFF;
            for (int y = 0; y < image.height(); ++y) {
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == k)
                        line[x] = 0;
            }
            effective = 0x00CC0020;
        } else if (type == kMaskBlt) {
            if (in.u32(116))
                image = masked(image, in, 100, srcOrigin.toPoint());
            effective = 0x00CC0020;
        }
        // The final flag is set for the three types whose alpha this method may have decoded or
        // changed.
        mCanvas.bitBlt(image, dest, QRectF(srcOrigin, srcSize), effective,
                       type == kAlphaBlend || type == kTransparentBlt || type == kMaskBlt);
        return;
    }
    case kStretchDiBits: {
        const QRectF dest(in.i32(24), in.i32(28), in.i32(72), in.i32(76));
        QRectF src(in.i32(32), in.i32(36), in.i32(40), in.i32(44));
        const qint64 offBmi = in.u32(48), cbBmi = in.u32(52), offBits = in.u32(56), cbBits = in.u32(60);
        const int usage = int(in.u32(64));
        const quint32 rop = in.u32(68);
        const QImage image = bitmap(in, offBmi, cbBmi, offBits, cbBits, usage);
        // A bitmap that fails to decode still passes the raster operation on, so the destination
        // can be affected without a source.
        if (image.isNull()) {
            mCanvas.bitBlt({}, dest, {}, rop);
            return;
        }
        src = dibSourceRect(src, image, in.slice(offBmi, cbBmi));
        mCanvas.bitBlt(image, dest, src, rop);
        return;
    }
    case kSetDiBitsToDevice: {
        const QPointF destOrigin(in.i32(24), in.i32(28));
        QRectF src(in.i32(32), in.i32(36), in.i32(40), in.i32(44));
        const qint64 offBmi = in.u32(48), cbBmi = in.u32(52), offBits = in.u32(56), cbBits = in.u32(60);
        const int usage = int(in.u32(64));
        const QImage image = bitmap(in, offBmi, cbBmi, offBits, cbBits, usage);
        if (image.isNull())
            return;
        // The bitmap keeps its size in device pixels.
        const QRectF dest(destOrigin, mCanvas.deviceSizeToLogical(src.size()));
        src = dibSourceRect(src, image, in.slice(offBmi, cbBmi));
        mCanvas.bitBlt(image, dest, src, 0x00CC0020);
        return;
    }
    default:
        return;
    }
}

} // namespace pelorin::metafile
