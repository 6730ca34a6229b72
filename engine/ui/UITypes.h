// Small enums shared by the widgets and the layout loader.
#pragma once

namespace qv::ui {

// The phases of a touch on a widget. ENDED: released inside the widget; CANCELED: released
// outside it (or the touch was taken away).
enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

// Where a widget image comes from: LOCAL is an image file under the asset root, PLIST is a frame
// name of the sprite-frame cache (a frame of a loaded sprite sheet).
enum class TextureResType { LOCAL, PLIST };

}  // namespace qv::ui
