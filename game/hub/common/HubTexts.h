// Texts the hub's code puts on screen itself (layouts and the settings files carry the others),
// kept together so that a translation has one place to look.
#pragma once

namespace hubtext {

// An upgrade refused for want of gold.
inline constexpr const char* kNotEnoughGold = "金币不足";
// Over the gold counted up on the hub after the tutorial's reward.
inline constexpr const char* kTutorialReward = "新手奖励";
// Before the counted amount of a gold notice.
inline constexpr const char* kGold = "金币";

}  // namespace hubtext
