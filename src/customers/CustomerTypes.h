#pragma once
/// Registers the customer components and the browsing hook with the content loader.
void RegisterCustomerTypes();
