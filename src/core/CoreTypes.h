#pragma once
/// Registers the core managers with the content loader.
void RegisterCoreTypes();
