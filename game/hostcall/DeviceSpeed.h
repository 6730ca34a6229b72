// What the host reported about the device's speed, read by every moving thing of a fight.
#pragma once

// Game speed factor: 1.0, or 1.6 once the host reported a slow device (setVersionLow in
// app/HostCallbacks.h). Multiplies movement, riding animation speed and road speed.
extern float androidVersionLow;
