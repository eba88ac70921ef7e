#pragma once
// The names of the interface's sprites and what each looks like. The window draws them itself when it starts (no
// image files); content names them in Image.sprite. Headless runs only need the names.
//
// Every sprite is a square of kSpritePixels. White sprites take the Image's colour as their colour; coloured ones
// (icons, the coin) are drawn as they are under a white Image colour. A sliced sprite keeps `border` pixels at each
// edge unstretched; on screen those corners measure `border` canvas units (never more than half the rectangle). It
// is drawn sliced whatever the Image's type, so its corners stay round at any size; a horizontal fill cuts it.
#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

inline constexpr int kSpritePixels = 128;

struct SpriteInfo {
  std::string_view name;
  std::string_view looks;
  int border = 0;  ///< nine-slice inset in sprite pixels; 0: not sliced
};

inline constexpr std::array kSprites = {
    // Shapes, white, for tinting.
    SpriteInfo{"white", "a plain white square"},
    SpriteInfo{"panel", "a white rounded rectangle (sliced)", 40},
    SpriteInfo{"panel_frame", "the outline of a rounded rectangle, white (sliced)", 40},
    SpriteInfo{"button", "a white rounded button, a little darker along its bottom edge (sliced)", 44},
    SpriteInfo{"bar", "a white pill for bars and badges: round ends, any length (sliced)", 63},
    SpriteInfo{"tag", "a white rounded tag with a small notch at the bottom, for price tags (sliced)", 36},
    SpriteInfo{"circle", "a white disc"},
    SpriteInfo{"ring", "a white ring a seventh of its size thick, for radial fills"},
    SpriteInfo{"ring_thin", "a thin white ring, the outline of a standing spot"},
    SpriteInfo{"glow", "a soft white radial glow, fading to nothing at the edge"},
    SpriteInfo{"shadow", "a soft black round shadow"},
    SpriteInfo{"bubble", "a white speech bubble with a tail at the bottom middle"},
    SpriteInfo{"dot", "a red reminder dot with a white rim"},
    SpriteInfo{"joystick_base", "a translucent white disc with a brighter rim"},
    SpriteInfo{"joystick_knob", "a white knob, softly shaded, with a grey rim"},
    SpriteInfo{"arrow", "a thick white arrow pointing down"},
    SpriteInfo{"hand", "a white pointing hand with a grey outline, finger up"},
    SpriteInfo{"tick", "a white check mark"},
    SpriteInfo{"cross", "a white X, for close buttons"},
    SpriteInfo{"plus", "a white plus sign"},
    // Coloured pictures.
    SpriteInfo{"coin", "a gold coin with a darker rim and a dollar sign"},
    SpriteInfo{"cash", "a stack of green bank notes"},
    SpriteInfo{"star", "a golden five-pointed star"},
    SpriteInfo{"lock", "a grey padlock"},
    SpriteInfo{"gift", "a red gift box with a yellow ribbon and bow"},
    SpriteInfo{"icon_phone", "a dark phone standing upright, blue screen"},
    SpriteInfo{"icon_ipad", "a silver tablet, blue screen"},
    SpriteInfo{"icon_laptop", "an open laptop, blue screen over a grey keyboard base"},
    SpriteInfo{"icon_monitor", "a desktop monitor on a stand"},
    SpriteInfo{"icon_tv", "a wide television on two short legs, colourful screen"},
    SpriteInfo{"icon_waiter_male", "the bust of a waiter in a blue shirt with short dark hair"},
    SpriteInfo{"icon_waiter_female", "the bust of a waitress in a pink shirt with long brown hair"},
    SpriteInfo{"icon_task", "a clipboard with a list and ticks"},
    SpriteInfo{"icon_calendar", "a calendar page with a red header"},
    SpriteInfo{"icon_settings", "a grey gear wheel"},
    SpriteInfo{"icon_warehouse", "a brown cardboard box"},
    SpriteInfo{"icon_ad", "a red video button with a white play triangle"},
    SpriteInfo{"icon_music", "a white musical note"},
    SpriteInfo{"icon_sound", "a white loudspeaker with sound waves"},
    SpriteInfo{"icon_vibration", "a white phone outline between vibration marks"},
    SpriteInfo{"icon_music_off", "the musical note struck through by a white bar with a dark rim"},
    SpriteInfo{"icon_sound_off", "the loudspeaker struck through by a white bar with a dark rim"},
    SpriteInfo{"icon_vibration_off", "the vibrating phone struck through by a white bar with a dark rim"},
    SpriteInfo{"icon_guide", "the thick white arrow of the guide to the next goal"},
    SpriteInfo{"icon_guide_off", "the guide's arrow struck through by a white bar with a dark rim"},
};

/// The sprite of that name, or nullptr.
constexpr const SpriteInfo* FindSprite(std::string_view name) {
  const auto it = std::find_if(kSprites.begin(), kSprites.end(), [&](const SpriteInfo& s) { return s.name == name; });
  return it == kSprites.end() ? nullptr : &*it;
}

}  // namespace platform
