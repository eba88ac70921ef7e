#pragma once
/// Registers every component and data asset type of the game with the content loader (idempotent).
void RegisterGameTypes();
