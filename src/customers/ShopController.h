#pragma once
// A shop: when it starts it fills three quarters of the free counter points of its bought sales counters with
// fixed customers, who stand at their point from the start and already want a product.
//
// Layout it relies on: children "Entrance", "Counters" (sales counters), "Waiters" and "Commoditys" (product
// counters); its grandparent has the child "CustomerCreateManager". The sales counters start before the shop
// (children first), so their points are published by then.
#include "platform/Component.h"
#include "platform/Ref.h"

class CustomerCreateManager;

class ShopController : public platform::ComponentOf<ShopController> {
 public:
  /// Found at start: the child "CustomerCreateManager" of the shop's grandparent.
  platform::Ref<CustomerCreateManager> customerCreateManager;

  /// Finds the manager, then CreateNormalCustomer. Throws platform::ContentError without a manager.
  void Start() override;
  /// ⌊3F/4⌋ fixed customers for F free points, each at a different random point, announced as if they had just
  /// walked there; then logs "生成固定顾客" (also when there are none).
  void CreateNormalCustomer();
};
