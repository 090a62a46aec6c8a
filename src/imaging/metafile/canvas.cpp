/*
 * Carries the device-context state for the WMF and EMF players and turns it into QPainter
 * settings: the current pen, brush, font, palette, clip and mapping fields, an object table, and a
 * stack of saved states. The constructor saves the painter, records any clip the caller set and
 * builds the frame-to-target transform. The destructor restores the painter, so one Canvas spans
 * exactly one save/restore pair. Changes to the mapping only mark it stale, and toTarget()
 * rebuilds it lazily through updateMapping(). Selected pens and brushes become QPen and QBrush
 * values whose thin lines and patterns scale with the picture's natural size.
 */
#include "imaging/metafile/canvas.h"

#include "imaging/metafile/metafileheader.h"

#include <QtMath>

#include <cmath>

namespace pelorin::metafile {

namespace {

// Upper bound on the object table's length. createObject drops indices at or beyond it, and
// createObjectAtFreeSlot never grows the table past it.
constexpr int kMaxObjects = 65536;
// Depth cap for saveDc; saves beyond it are ignored.
constexpr int kMaxSaveDepth = 4096;

// Checks only the six affine coefficients. A NaN or infinity in any of them would spoil every
// mapped point, so callers fall back to another transform instead.
bool finiteTransform(const QTransform &t)
{
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The same gray is used for all three channels, so 128 gives RGB(128,128,128). Style 1 produces a
// brush that qbrush turns into Qt::NoBrush.
LogBrush stockBrush(int gray, int style = 0)
{
    LogBrush brush;
    brush.style = style;
    brush.color = QColor(gray, gray, gray);
    return brush;
}

// Only style and colour are set; the other fields keep LogPen's defaults.
LogPen stockPen(const QColor &color, int style = 0)
{
    LogPen pen;
    pen.style = style;
    pen.color = color;
    return pen;
}

// Millimetres per logical unit of the metric and English mapping modes.
double unitMillimetres(int mapMode)
{
    // Any mode not listed falls to the twips value. For example, with 4 device pixels per mm one
    // LOMETRIC unit is 0.4 pixels.
    switch (mapMode) {
    case 2:
        return 0.1; // LOMETRIC
    case 3:
        return 0.01; // HIMETRIC
    case 4:
        return 0.254; // LOENGLISH
    case 5:
        return 0.0254; // HIENGLISH
    default:
        return 25.4 / 1440; // TWIPS
    }
}

} // namespace

Canvas::Canvas(QPainter &painter, const QRectF &target, const QRectF &frame, QSize naturalSize, bool enhanced,
               QSizeF devicePixelsPerMm)
    : mPainter(painter), mTarget(target), mFrame(frame), mEnhanced(enhanced), mPxPerMm(devicePixelsPerMm)
{
    // Must come before any state change, because ~Canvas's restore() undoes the render hints and
    // clip set here and later.
    mPainter.save();
    // The caller's clip is captured before applyClip replaces the painter's clip, so every later
    // clip is still intersected with it.
    if (mPainter.hasClipping())
        mCallerClip = mPainter.clipRegion(); // in the painter's coordinates, as ours are
    mPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Target pixels per natural pixel; a zero or negative natural size falls back to 1. A target
    // 400 wide for a picture 200 wide gives sx = 2.
    const double sx = naturalSize.width() > 0 ? target.width() / naturalSize.width() : 1.0;
    const double sy = naturalSize.height() > 0 ? target.height() / naturalSize.height() : 1.0;
    mNaturalScale = QSizeF(sx, sy);
    // The geometric mean of the two axis scales becomes the width of a one-pixel pen: sx = 2 and
    // sy = 0.5 give 1. abs keeps a flipped target usable, and a non-finite or zero result falls
    // back to 1.
    mCosmetic = std::sqrt(std::abs(sx * sy));
    if (!std::isfinite(mCosmetic) || mCosmetic <= 0)
        mCosmetic = 1;
    // Moves the frame's top-left corner to the origin, scales the frame to the target's size, then
    // moves it to the target's corner. Frame (100,100, 200x100) onto target (0,0, 400x200) takes
    // (150,120) to (50,20) and then to (100,40). A zero-sized frame yields an infinite scale,
    // which the next check catches.
    mFrameToTarget = QTransform::fromTranslate(-frame.left(), -frame.top()) *
                     QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height()) *
                     QTransform::fromTranslate(target.left(), target.top());
    if (!finiteTransform(mFrameToTarget))
        mFrameToTarget = QTransform();
    applyClip();
}

Canvas::~Canvas()
{
    // Pairs with the constructor's save().
    mPainter.restore();
}

// Rebuilds only after mappingChanged() or restoreDc has marked the mapping stale; the reference
// stays valid until the next rebuild.
const QTransform &Canvas::toTarget()
{
    if (mMappingDirty)
        updateMapping();
    return mToTarget;
}

void Canvas::updateMapping()
{
    // Cleared first so that the early return below also leaves the cache marked current.
    mMappingDirty = false;
    const DcState &d = mDc;
    QTransform page;
    // Gives 1 instead of infinity when an extent is zero.
    auto ratio = [](double a, double b) { return b != 0 ? a / b : 1.0; };
    if (mEnhanced) {
        double sx = 1, sy = 1;
        const double mmX = mPxPerMm.width(), mmY = mPxPerMm.height();
        // Modes 2 to 6 have a fixed unit size with y pointing up, hence the negative sy. Modes 7
        // and 8 take the viewport-to-window extent ratio. Any other mode keeps one logical unit
        // per reference device pixel.
        switch (d.mapMode) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            // For example, HIMETRIC with 3.78 px/mm gives sx = 0.0378 and sy = -0.0378.
            sx = mmX * unitMillimetres(d.mapMode);
            sy = -mmY * unitMillimetres(d.mapMode);
            break;
        case 7:
        case 8:
            sx = ratio(d.viewportExt.width(), d.windowExt.width());
            sy = ratio(d.viewportExt.height(), d.windowExt.height());
            // Mode 7 uses the smaller magnitude on both axes while keeping each axis's sign, so
            // shapes keep their aspect: sx 2 and sy -0.5 become 0.5 and -0.5.
            if (d.mapMode == 7) {
                const double s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        default:
            break;
        }
        // The world transform applies first, then the window origin moves to 0, then the scale,
        // then the viewport origin. The result is in reference device pixels, which mFrameToTarget
        // carries on to the target.
        page = d.world * QTransform::fromTranslate(-d.windowOrg.x(), -d.windowOrg.y()) * QTransform::fromScale(sx, sy) *
               QTransform::fromTranslate(d.viewportOrg.x(), d.viewportOrg.y());
    } else if (d.mapMode >= 2 && d.mapMode <= 6) {
        // The metric and English modes fix the size of a unit and point y up: the
        // drawing keeps its physical size, placed from the target's top-left corner.
        const double px = unitMillimetres(d.mapMode) * kScreenDpi / 25.4;
        // px is screen pixels per logical unit. The scale and the viewport origin are both
        // multiplied by mNaturalScale, so the size follows the target's stretch; mFrame plays no
        // part here.
        mToTarget = QTransform::fromTranslate(-d.windowOrg.x(), -d.windowOrg.y()) *
                    QTransform::fromScale(px * mNaturalScale.width(), -px * mNaturalScale.height()) *
                    QTransform::fromTranslate(mTarget.left() + d.viewportOrg.x() * mNaturalScale.width(),
                                              mTarget.top() + d.viewportOrg.y() * mNaturalScale.height());
        if (!finiteTransform(mToTarget) || mToTarget.determinant() == 0 || !std::isfinite(mToTarget.determinant()))
            mToTarget = mFrameToTarget;
        // Returns early because this transform already ends in target coordinates and must not be
        // composed with mFrameToTarget.
        return;
    } else if (d.windowExtSet && d.windowExt.width() != 0 && d.windowExt.height() != 0) {
        // With a window extent set, the window rectangle is stretched over the frame: an extent of
        // 1000x500 on a 200x100 frame scales by 0.2.
        page = QTransform::fromTranslate(-d.windowOrg.x(), -d.windowOrg.y()) *
               QTransform::fromScale(mFrame.width() / d.windowExt.width(), mFrame.height() / d.windowExt.height()) *
               QTransform::fromTranslate(mFrame.left(), mFrame.top());
    } else if (d.windowOrgSet) {
        // With only an origin set, the window origin is placed on the frame's top-left corner at
        // one unit per frame unit. With neither set, page stays the identity.
        page = QTransform::fromTranslate(mFrame.left() - d.windowOrg.x(), mFrame.top() - d.windowOrg.y());
    }
    // page ends in frame coordinates, and mFrameToTarget carries them on to the target.
    mToTarget = page * mFrameToTarget;
    if (!mEnhanced) {
        // A WMF's viewport origin moves the drawing by pixels of the picture at its
        // own size; its viewport extent is the player's to choose.
        mToTarget *= QTransform::fromTranslate(d.viewportOrg.x() * mNaturalScale.width(),
                                               d.viewportOrg.y() * mNaturalScale.height());
    }
    // A degenerate or non-finite result falls back to the plain frame mapping, so drawing still
    // lands inside the target.
    if (!finiteTransform(mToTarget) || mToTarget.determinant() == 0 || !std::isfinite(mToTarget.determinant()))
        mToTarget = mFrameToTarget;
}

QSizeF Canvas::deviceSizeToLogical(QSizeF size)
{
    const QTransform &t = toTarget();
    // The ratio of the current diagonal scale to the frame mapping's gives logical units per
    // device pixel; rotation and shear are not considered. At twice the frame's scale, 10 device
    // pixels become 5 logical units. A flipped axis makes the ratio negative, and a zero or
    // non-finite ratio returns the size unchanged.
    const double sx = t.m11() / mFrameToTarget.m11(), sy = t.m22() / mFrameToTarget.m22();
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy))
        return size;
    return QSizeF(size.width() / sx, size.height() / sy);
}

// ---- objects and state ----

void Canvas::setObjectTableSize(int size)
{
    // Empties every slot; a negative size gives an empty table.
    mObjects.assign(std::clamp(size, 0, kMaxObjects), GdiObject{});
}

void Canvas::createObject(quint32 index, GdiObject object)
{
    // Index 0 is ignored. The table grows to reach the index, even past the size given to
    // setObjectTableSize, and an existing object at that index is replaced.
    if (index == 0 || index >= quint32(kMaxObjects))
        return;
    if (index >= mObjects.size())
        mObjects.resize(index + 1);
    mObjects[index] = std::move(object);
}

void Canvas::createObjectAtFreeSlot(GdiObject object)
{
    // Takes the lowest empty slot. Only when none is empty does it append, and once the table
    // holds kMaxObjects entries the object is dropped.
    for (auto &slot : mObjects) {
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(object);
            return;
        }
    }
    if (mObjects.size() < size_t(kMaxObjects))
        mObjects.push_back(std::move(object));
}

const GdiObject *Canvas::object(quint32 index) const
{
    // An out-of-range index gives null; a deleted slot gives a pointer to an empty variant.
    return index < mObjects.size() ? &mObjects[index] : nullptr;
}

void Canvas::selectObject(quint32 index)
{
    // The high bit marks a stock object. The low 31 bits pick a fixed pen, brush, font or palette
    // that replaces the current one without touching the table; unlisted numbers do nothing.
    if (index & 0x80000000u) {
        switch (index & 0x7FFFFFFFu) {
        case 0:
            mDc.brush = stockBrush(255);
            break;
        case 1:
            mDc.brush = stockBrush(192);
            break;
        case 2:
            mDc.brush = stockBrush(128);
            break;
        case 3:
            mDc.brush = stockBrush(64);
            break;
        case 4:
            mDc.brush = stockBrush(0);
            break;
        case 5:
            mDc.brush = stockBrush(0, 1);
            break;
        case 6:
            mDc.pen = stockPen(Qt::white);
            break;
        case 7:
            mDc.pen = stockPen(Qt::black);
            break;
        case 8:
            mDc.pen = stockPen(Qt::black, 5);
            break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
            mDc.font = LogFont();
            break;
        case 15:
            mDc.palette = Palette();
            break;
        case 18:
            mDc.brush = stockBrush(255);
            break;
        case 19:
            mDc.pen = stockPen(Qt::black);
            break;
        default:
            break;
        }
        return;
    }
    // Empty slots and out-of-range indices select nothing.
    const GdiObject *obj = object(index);
    if (!obj)
        return;
    // Values are copied into the DC, so deleting the table entry later leaves the selection in
    // effect. A region is not kept as a selection: its path is mapped with the current transform
    // and replaces the clip at once.
    if (auto pen = std::get_if<LogPen>(obj))
        mDc.pen = *pen;
    else if (auto brush = std::get_if<LogBrush>(obj))
        mDc.brush = *brush;
    else if (auto font = std::get_if<LogFont>(obj))
        mDc.font = *font;
    else if (auto palette = std::get_if<Palette>(obj))
        mDc.palette = *palette;
    else if (auto region = std::get_if<Region>(obj))
        selectClip(mapToTarget(region->path), ClipMode::Copy);
}

void Canvas::deleteObject(quint32 index)
{
    // The slot becomes empty, so createObjectAtFreeSlot can reuse it.
    if (index < mObjects.size())
        mObjects[index] = GdiObject{};
}

void Canvas::saveDc()
{
    // Copies the whole DC, including clip and mapping fields.
    if (mSaved.size() < size_t(kMaxSaveDepth))
        mSaved.push_back(mDc);
}

void Canvas::restoreDc(int which)
{
    // Negative: that many levels back; positive: the instance of that number.
    const qint64 keep = which < 0 ? qint64(mSaved.size()) + which : qint64(which) - 1;
    // With 3 states saved, -1 gives keep 2 (the newest) and 2 gives keep 1. 0, too large a number
    // or too negative a number does nothing.
    if (keep < 0 || keep >= qint64(mSaved.size()))
        return;
    mDc = mSaved[size_t(keep)];
    // The restored state and all newer ones are dropped, so they cannot be restored again.
    mSaved.resize(size_t(keep));
    // The restored DC brings its own mapping fields and clip, so both must be refreshed.
    mMappingDirty = true;
    applyClip();
}

QColor Canvas::colorRef(quint32 ref) const
{
    // A top byte of 1 means a palette index in the low 16 bits; an index past the palette's end
    // gives black.
    if ((ref >> 24) == 1) { // PALETTEINDEX
        const quint32 i = ref & 0xFFFF;
        if (i < quint32(mDc.palette.colors.size()))
            return QColor::fromRgb(mDc.palette.colors[qsizetype(i)]);
        return Qt::black;
    }
    // Otherwise the low three bytes are red, green and blue from the lowest up, and the top byte
    // is ignored: 0x0000FF80 gives R 0x80, G 0xFF, B 0.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// ---- pens, brushes ----

QPen Canvas::qpen()
{
    const LogPen &p = mDc.pen;
    if (p.isNull())
        return Qt::NoPen;
    const QTransform &t = toTarget();
    // The square root of the determinant is the mapping's mean linear scale: scales of 3 on x and
    // 0.75 on y give 1.5.
    const double scale = std::sqrt(std::abs(t.determinant()));
    const bool geometric = (p.style & 0xF0000) == 0x10000;
    double width = p.width * scale;
    // A zero or negative width, or an extended pen that is not geometric, draws at the cosmetic
    // width, one natural pixel.
    if (p.width <= 0 || (p.extended && !geometric))
        width = mCosmetic;
    // A pen wider than twice the target covers all of it already.
    width = std::clamp(width, 1.0, std::max(1.0, 2 * std::hypot(mTarget.width(), mTarget.height())));
    QPen pen(p.color, width);
    // Cap bits 0x100 and 0x200 select square and flat caps; anything else is round. Join bits
    // follow the same scheme below.
    switch (p.style & 0xF00) {
    case 0x100:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case 0x200:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (p.style & 0xF000) {
    case 0x1000:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        pen.setJoinStyle(Qt::MiterJoin);
        // The miter limit comes from the DC, clamped to 1 to 100.
        pen.setMiterLimit(std::clamp(mDc.miterLimit, 1.0, 100.0));
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    // Dash lengths: cosmetic pens in device pixels, geometric ones in pen widths.
    const double unit = geometric ? 1.0 : std::max(mCosmetic, 1.0) / width; // never finer than the device
    QList<qreal> pattern;
    // Pens of the plain kind wider than one device pixel are always solid.
    const int style = !p.extended && p.width * scale / mCosmetic > 1.5 ? 0 : p.style & 0xF;
    // Styles 1 to 4 use preset patterns, 7 the pen's own dash list and 8 alternate units. Any
    // other style stays solid.
    switch (style) {
    case 1:
        pattern = geometric ? QList<qreal>{3, 1} : QList<qreal>{18, 6};
        break;
    case 2:
        pattern = geometric ? QList<qreal>{1, 1} : QList<qreal>{3, 3};
        break;
    case 3:
        pattern = geometric ? QList<qreal>{3, 1, 1, 1} : QList<qreal>{9, 6, 3, 6};
        break;
    case 4:
        pattern = geometric ? QList<qreal>{3, 1, 1, 1, 1, 1} : QList<qreal>{9, 3, 3, 3, 3, 3};
        break;
    case 7:
        // Geometric lengths are logical units, converted to pixels and then to pen widths;
        // cosmetic ones are used as given. The floor keeps every entry above zero.
        for (qreal d : p.dashes)
            pattern << std::max<qreal>(d * (geometric ? scale / width : 1.0), 0.01);
        // Qt expects dash and gap pairs, so an odd list repeats its last entry: {4,2,1} becomes
        // {4,2,1,1}.
        if (pattern.size() % 2)
            pattern << pattern.last();
        break;
    case 8:
        pattern = {1, 1};
        break;
    default:
        break;
    }
    if (!pattern.isEmpty()) {
        for (qreal &d : pattern)
            d *= unit;
        // Round or square caps would stretch each dash by the pen width over its gaps, so every
        // pattern except the pen's own list is drawn with flat caps.
        if (pen.capStyle() != Qt::FlatCap && style != 7)
            pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(pattern);
    }
    return pen;
}

QBrush Canvas::qbrush(const LogBrush &b) const
{
    switch (b.style) {
    case 0:
        return QBrush(b.color);
    case 1:
        return Qt::NoBrush;
    case 2: {
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // Hatch indices 0 to 5 choose a Qt pattern; any other index gives a solid fill.
        return QBrush(b.color, b.hatch >= 0 && b.hatch < 6 ? hatches[b.hatch] : Qt::SolidPattern);
    }
    default:
        if (b.pattern.isNull())
            return QBrush(b.color);
        QBrush brush(b.pattern);
        // Scaling by the cosmetic factor makes each pattern pixel cover as many target pixels as
        // one natural pixel does.
        brush.setTransform(QTransform::fromScale(mCosmetic, mCosmetic));
        return brush;
    }
}

} // namespace pelorin::metafile
