#include "core/SampleConversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{

template <class T>
bool SameBits(T a, T b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Values whose conversion a wrong lane order, a lost tail or a different
// rounding would change: halfway cases between floats, the float range's
// ends, subnormals, -0, infinities and NaN.
std::vector<double> AwkwardDoubles()
{
  const double inf = std::numeric_limits<double>::infinity();
  return {1.0 + 0x1p-24,
          1.0 + 0x1p-24 + 0x1p-52,
          1.0 + 3 * 0x1p-24,
          -0.0,
          0x1p-149,
          0x1p-150,
          3.4028235677973366e38,
          1e39,
          -inf,
          std::numeric_limits<double>::quiet_NaN(),
          0.1,
          -0.7,
          1e-300};
}

} // namespace

// Every count from 0 to 13 covers the four-sample body, the tail and both.
TEST(SampleConversion, MatchesACastSampleForSampleAtEveryLength)
{
  const std::vector<double> values = AwkwardDoubles();
  for (int count = 0; count <= static_cast<int>(values.size()); ++count)
  {
    SCOPED_TRACE(count);
    std::vector<float> narrowed(count + 1, 5.0f), summed(count + 1, 0.25f);
    NarrowSamples(values.data(), narrowed.data(), count);
    NarrowAddSamples(values.data(), summed.data(), count);
    std::vector<double> widened(count + 1, 5.0);
    WidenSamples(narrowed.data(), widened.data(), count);
    for (int i = 0; i < count; ++i)
    {
      const float cast = static_cast<float>(values[i]);
      EXPECT_TRUE(SameBits(narrowed[i], cast)) << i;
      EXPECT_TRUE(SameBits(summed[i], 0.25f + cast)) << i;
      EXPECT_TRUE(SameBits(widened[i], static_cast<double>(cast))) << i;
    }
    // Nothing past the count is written.
    EXPECT_EQ(narrowed[count], 5.0f);
    EXPECT_EQ(summed[count], 0.25f);
    EXPECT_EQ(widened[count], 5.0);
  }
}
