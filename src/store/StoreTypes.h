#pragma once
/// Registers the fixtures of the store floor with the content loader.
void RegisterStoreTypes();
