#pragma once
/// Registers the catalogue asset type and the warehouse components with the content loader.
void RegisterWarehouseTypes();
