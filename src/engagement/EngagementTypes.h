#pragma once
// Registers the daily engagement's component and data asset types with the content loader.

void RegisterEngagementTypes();
