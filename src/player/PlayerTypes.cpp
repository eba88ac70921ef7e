/*
 * Binds the component names used in content to C++ types and to the public members that content
 * may set. The entries go into the global registry, the gesture types first through their own
 * function, so this has to run before content naming these components is loaded.
 */
#include "player/PlayerTypes.h"

#include "platform/ComponentRegistry.h"
#include "player/CameraFollow.h"
#include "player/FloorMoney.h"
#include "player/Commodity.h"
#include "player/GestureController.h"
#include "player/Player.h"
#include "player/Price.h"

void RegisterPlayerTypes() {
  RegisterGestureTypes();
  auto& registry = platform::ComponentRegistry::Global();
  // The Requires paths match the children Player looks up on creation; the two lists have to
  // change together.
  registry.Register<Player>("Player")
      .Field("playerSpeed", &Player::playerSpeed)
      .Field("serveRadius", &Player::serveRadius)
      .Field("checkMoneyRadius", &Player::checkMoneyRadius)
      .Requires("Mode")
      .Requires("Content")
      .Requires("MoneyContent")
      .Requires("Canvas/GetMoney");
  registry.Register<Commodity>("Commodity").Field("commodityType", &Commodity::type);  // "type" names the component
  registry.Register<FloorMoney>("FloorMoney");
  registry.Register<Price>("Price").Field("price", &Price::price);
  registry.Register<CameraFollow>("CameraFollow")
      .Field("target", &CameraFollow::target)
      .Field("pitch", &CameraFollow::pitch)
      .Field("floorSpan", &CameraFollow::floorSpan)
      .Field("targetScreenY", &CameraFollow::targetScreenY)
      .Field("topBar", &CameraFollow::topBar)
      .Field("followSpeed", &CameraFollow::followSpeed);
}
