/*
 * Builds a closed list of control points around the right part of the window, lowered by a quarter
 * of the body height.
 */
#include "fight/MoveTrackArray.h"

#include "director/Director.h"

qv::PointArray* MoveTrackArray::getBossArray(int track, int bodyHeight, int bodyWidth) {
    (void)bodyWidth;
    qv::PointArray* points = qv::PointArray::create(18);
    if (track != 3) return points;
    const qv::Size win = qv::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    // The division is done in integers: a height of 90 gives 22, not 22.5.
    const float q = (float)(bodyHeight / 4);
    const qv::Vec2 A(4 * W / 5, 4 * H / 15 - q);
    const qv::Vec2 B(5 * W / 6, 6 * H / 15 - q);
    const qv::Vec2 C(5 * W / 6, 3 * H / 15 - q);
    const qv::Vec2 D(6 * W / 7, 4 * H / 15 - q);
    // Starts and ends at A so that the looping spline joins itself.
    points->addControlPoint(A);
    // Two passes of eight points plus A at both ends make the 18 points asked for above.
    for (int pass = 0; pass < 2; ++pass)
        for (const qv::Vec2& p : {B, A, C, A, B, D, C, D}) points->addControlPoint(p);
    points->addControlPoint(A);
    return points;
}
