/*
 * Detaches a product from its holder and flies it to a customer, finishing the handover in the
 * tween's completion callback, after this call has returned.
 */
#include "customers/ThrowGoods.h"

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"

void ThrowGoods(platform::SceneObject& product, Customer& customer, float height, float seconds,
                std::function<void()> landed) {
  product.SetParent(GameManager::Require().Content(), true);
  const platform::SceneObject* target = customer.gameObject().Find("Target");
  // Read once at the throw: the path does not follow a customer who moves during the flight.
  const platform::Vec3 landing = (target ? target->transform() : customer.transform()).position();
  // The callback holds Refs because the customer may be gone by the time the product lands.
  platform::Ref<platform::SceneObject> thrown(&product);
  platform::Ref<Customer> receiver(&customer);
  platform::Tweens::Path(product.transform(), BaseUtils::CreateBallPath(product.transform().position(), landing, height),
                         seconds)
      .SetEase(platform::Ease::Linear)
      .OnComplete([thrown, receiver, landed = std::move(landed)] {
        if (receiver) receiver->ReceiveTheGoods();
        ObjectPool::Instance().Unspawn(thrown.get());
        if (landed) landed();
      });
}
