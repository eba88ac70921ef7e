#pragma once
/// Registers the staff components (the observer hub, the waiters) with the content loader.
void RegisterStaffTypes();
