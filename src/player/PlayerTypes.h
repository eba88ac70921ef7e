#pragma once
/// Registers the joystick, the shop keeper, the product and money marks and the camera rig with the content loader.
void RegisterPlayerTypes();
