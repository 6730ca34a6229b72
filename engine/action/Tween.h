// The easing curves: progress t in [0, 1] to eased progress. Every curve maps 0 to 0 and 1 to 1;
// back and elastic curves leave [0, 1] in between.
#pragma once

namespace qv::tween {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = 1.70158f * 1.525f;

float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);

}  // namespace qv::tween
