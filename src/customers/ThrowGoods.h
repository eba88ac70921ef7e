#pragma once
// A product thrown to a waiting customer, by the shop keeper from the stack or by a waiter from the tray.
#include <functional>

namespace platform {
class SceneObject;
}
class Customer;

/// `product` leaves its holder for the loose-object parent (world pose kept) and flies along a ball path `height`
/// world units high, linear, in `seconds` of game time, to the customer's "Target" (its own position when it has
/// none). On landing the customer receives it (Customer::ReceiveTheGoods, if it is still there) and the product
/// goes back to its pool, then `landed` (if any) is called. Throws platform::ContentError when the scene has no
/// GameManager.
void ThrowGoods(platform::SceneObject& product, Customer& customer, float height, float seconds,
                std::function<void()> landed = {});
