#pragma once
/// Registers the game's interface managers with the content loader.
void RegisterInterfaceTypes();
