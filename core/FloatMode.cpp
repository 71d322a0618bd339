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

// Writing the register stalls the processor; a caller already in the mode,
// as most are, is left as it is. Of its sticky flags only the one the kernel
// reads must start clear.
FloatMode::FloatMode()
  : caller(_mm_getcsr()), switched((caller & ~kFlags) != kSoundMode || (caller & kDenormalFlag)),
    restoreFlags(true)
{
  if (switched) _mm_setcsr(kSoundMode);
}

FloatMode::FloatMode(Nested) : caller(_mm_getcsr()), switched((caller & ~kFlags) != kSoundMode)
{
  if (switched) _mm_setcsr(kSoundMode);
}

FloatMode::~FloatMode()
{
  if (switched || (restoreFlags && _mm_getcsr() != caller)) _mm_setcsr(caller);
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
