// The virtual-key codes the game reads: the platform's names for the special
// keys, and the letters, whose codes are their capitals.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

enum : int32_t {
  KeyEnter = plat::VkReturn,
  KeyShift = plat::VkShift,
  KeyCtrl = plat::VkControl,
  KeyEscape = plat::VkEscape,
  KeySpace = plat::VkSpace,
  KeyLeftArrow = plat::VkLeft,
  KeyUpArrow = plat::VkUp,
  KeyRightArrow = plat::VkRight,
  KeyDownArrow = plat::VkDown,
  KeyB = 'B',
  KeyC = 'C',
  KeyK = 'K',
  KeyM = 'M',
  KeyN = 'N',
  KeyO = 'O',
  KeyS = 'S',
  KeyT = 'T',
  KeyV = 'V',
  KeyY = 'Y',
};
