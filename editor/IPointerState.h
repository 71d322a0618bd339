#pragma once

// Buttons and modifier keys at the moment of a mouse event.
struct IPointerState
{
  bool leftButton = false;
  bool rightButton = false;
  bool shiftKey = false;
  bool controlKey = false;
  bool altKey = false;
};
