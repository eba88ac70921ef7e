#pragma once
// The mark of a product object: which kind it is. Set by the product counter that makes it.
#include "core/Config.h"
#include "platform/Component.h"

class Commodity : public platform::ComponentOf<Commodity> {
 public:
  CommodityType type = CommodityType::NONE;
};
