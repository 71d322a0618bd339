#include "core/FloatMode.h"

#include <xmmintrin.h>

namespace
{
// Every exception masked, round to nearest, no flush-to-zero, no
// denormals-are-zero, no flag raised.
constexpr unsigned int kSoundMode = 0x1F80;
constexpr unsigned int kDenormalFlag = 0x0002;
constexpr unsigned int kFlags = 0x003F;
} // namespace

FloatMode::FloatMode() : caller(_mm_getcsr())
{
  _mm_setcsr(kSoundMode);
}

FloatMode::FloatMode(Nested) : caller(_mm_getcsr()), switched((caller & ~kFlags) != kSoundMode)
{
  if (switched) _mm_setcsr(kSoundMode);
}

FloatMode::~FloatMode()
{
  if (switched) _mm_setcsr(caller);
}

bool FloatMode::SubnormalRead()
{
  return (_mm_getcsr() & kDenormalFlag) != 0;
}

// Writing the register costs far more than reading it.
void FloatMode::ClearSubnormalRead()
{
  const unsigned int mode = _mm_getcsr();
  if (mode & kDenormalFlag) _mm_setcsr(mode & ~kDenormalFlag);
}
