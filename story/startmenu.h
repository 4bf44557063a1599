#pragma once
// The story's start menu: when it opens it asks for the cartoon promotion and shows a pending server
// message; a button there starts the gift cartoon. The services behind these calls may not run in this
// app; each call is skipped while its service is absent.
#include "engine/object/Component.h"

class startmenu : public engine::Component {
 public:
  // Starts the gift cartoon.
  void showReward();

 protected:
  void Start() override;
};
