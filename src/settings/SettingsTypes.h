#pragma once
/// Registers the settings and audio managers with the content loader.
void RegisterSettingsTypes();
