// Clipping and the path bracket.
#include "imaging/metafile/canvas.h"

#include <cmath>

namespace pelorin::metafile {

// ---- clipping ----

// Clip regions are sets of whole pixels, as a device's are; combining them costs time
// in proportion to their rectangles, however many records build them up.
void Canvas::applyClip()
{
    // The clip is the target's pixel rectangle, cut by the caller's clip and then by the DC's. It
    // replaces the painter's clip each time, so nothing is drawn outside the target.
    QRegion clip(mTarget.toAlignedRect());
    if (mCallerClip)
        clip &= *mCallerClip;
    if (mDc.clip)
        clip &= *mDc.clip;
    mPainter.setClipRegion(clip, Qt::ReplaceClip);
}

void Canvas::selectClip(std::optional<QPainterPath> path, ClipMode mode)
{
    // With no path, Copy removes the DC clip and the other modes keep it; both reapply it.
    if (!path) {
        if (mode == ClipMode::Copy)
            mDc.clip.reset();
        applyClip();
        return;
    }
    // Winding fill counts every overlapping subpath of the region as inside.
    path->setFillRule(Qt::WindingFill);
    combineClip(regionOf(*path), mode);
}

void Canvas::combineClip(const QRegion &p, ClipMode mode)
{
    // Without a DC clip, the start is the target grown by one pixel on each side, so Diff and Xor
    // act on everything drawable.
    const QRegion current = mDc.clip ? *mDc.clip : QRegion(mTarget.toAlignedRect().adjusted(-1, -1, 1, 1));
    switch (mode) {
    case ClipMode::And:
        mDc.clip = current & p;
        break;
    case ClipMode::Or:
        mDc.clip = current | p;
        break;
    case ClipMode::Xor:
        mDc.clip = current ^ p;
        break;
    case ClipMode::Diff:
        mDc.clip = current - p;
        break;
    case ClipMode::Copy:
        mDc.clip = p;
        break;
    }
    applyClip();
}

void Canvas::intersectClipRect(const QRectF &rect)
{
    QPainterPath p;
    p.addRect(rect.normalized());
    selectClip(mapToTarget(p), ClipMode::And);
}

void Canvas::excludeClipRect(const QRectF &rect)
{
    QPainterPath p;
    p.addRect(rect.normalized());
    selectClip(mapToTarget(p), ClipMode::Diff);
}

void Canvas::offsetClip(QPointF logicalDelta)
{
    if (!mDc.clip)
        return;
    // The delta is mapped as a vector, the image of the delta minus the image of the origin, so
    // the mapping's translation cancels out.
    const QPointF d = mapToTarget(logicalDelta) - mapToTarget(QPointF(0, 0));
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()))
        return;
    // Clip regions hold whole pixels, so the offset is rounded after clamping to keep it within
    // int range.
    mDc.clip->translate(qRound(std::clamp(d.x(), -kFarCoordinate, kFarCoordinate)),
                        qRound(std::clamp(d.y(), -kFarCoordinate, kFarCoordinate)));
    applyClip();
}

// ---- path bracket ----

void Canvas::beginPath()
{
    // Discards whatever was gathered since the previous begin; no figure is open yet.
    mPathOpen = true;
    mFigureOpen = false;
    mPath = QPainterPath();
}

void Canvas::endPath()
{
    if (!mPathOpen)
        return;
    mPathOpen = false;
    // The finished path waits for a fill, stroke, widen or clip call. An end without an open
    // bracket is ignored.
    mFinishedPath = mPath;
    mPath = QPainterPath();
}

void Canvas::abortPath()
{
    mPathOpen = false;
    mPath = QPainterPath();
    mFinishedPath = QPainterPath();
}

void Canvas::closeFigure()
{
    if (mPathOpen) {
        mPath.closeSubpath();
        mFigureOpen = false;
    }
}

void Canvas::fillPath()
{
    // Ends an open bracket first. An empty finished path draws nothing, and either way the path is
    // used up.
    if (mPathOpen)
        endPath();
    drawTarget(mFinishedPath, true, false, mDc.brush);
    mFinishedPath = QPainterPath();
}

void Canvas::strokePath()
{
    if (mPathOpen)
        endPath();
    drawTarget(mFinishedPath, false, true, mDc.brush);
    mFinishedPath = QPainterPath();
}

void Canvas::strokeAndFillPath()
{
    if (mPathOpen)
        endPath();
    drawTarget(mFinishedPath, true, true, mDc.brush);
    mFinishedPath = QPainterPath();
}

void Canvas::flattenPath()
{
    // Acts on the open path if there is one, otherwise on the finished path; curves become their
    // polygons.
    QPainterPath &path = mPathOpen ? mPath : mFinishedPath;
    QPainterPath flat;
    for (const QPolygonF &poly : path.toSubpathPolygons())
        flat.addPolygon(poly);
    path = flat;
}

void Canvas::widenPath()
{
    QPainterPath &path = mPathOpen ? mPath : mFinishedPath;
    // Uses the current pen's width, caps, joins and dashes. A null pen leaves the path unchanged,
    // and otherwise the stroke's outline replaces it.
    const QPen pen = qpen();
    if (pen.style() == Qt::NoPen)
        return;
    QPainterPathStroker stroker(pen);
    path = stroker.createStroke(tame(path, false));
}

void Canvas::selectClipPath(ClipMode mode)
{
    if (mPathOpen)
        endPath();
    QPainterPath path = mFinishedPath;
    mFinishedPath = QPainterPath();
    // The current fill mode decides the path's pixels before they are combined.
    path.setFillRule(mDc.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(regionOf(path), mode);
}

} // namespace pelorin::metafile
