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

// A caller already in the mode, as most are, keeps its register until the
// end; of its sticky flags only the one the kernel reads must start clear.
FloatMode::FloatMode()
  : caller(_mm_getcsr()), switched((caller & ~kFlags) != kSoundMode || (caller & kDenormalFlag)),
    nested(false)
{
  if (switched) _mm_setcsr(kSoundMode);
}

FloatMode::FloatMode(Nested)
  : caller(_mm_getcsr()), switched((caller & ~kFlags) != kSoundMode), nested(true)
{
  if (switched) _mm_setcsr(kSoundMode);
}

// An entry gives the caller its register back whole, the flags the call
// raised undone: writing it costs less than reading it to see whether it
// changed.
FloatMode::~FloatMode()
{
  if (switched || !nested) _mm_setcsr(caller);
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
