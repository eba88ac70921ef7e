#pragma once
// The worth of a money pile: set by whoever drops it, read when the shop keeper collects it.
#include "platform/Component.h"

class Price : public platform::ComponentOf<Price> {
 public:
  int price = 0;
};
