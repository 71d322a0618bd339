#include "vst/SpeakerArrangement.h"

#include "core/TextCopy.h"

#include <cstring>

namespace
{

struct Speaker
{
  VstSpeakerType type;
  const char* name;
};

struct Layout
{
  VstSpeakerArrangementType type;
  Speaker speakers[8];
};

constexpr Speaker kL{kSpeakerL, "L"};
constexpr Speaker kR{kSpeakerR, "R"};
constexpr Speaker kC{kSpeakerC, "C"};
constexpr Speaker kLfe{kSpeakerLfe, "Lfe"};
constexpr Speaker kLs{kSpeakerLs, "Ls"};
constexpr Speaker kRs{kSpeakerRs, "Rs"};
constexpr Speaker kSl{kSpeakerSl, "Sl"};
constexpr Speaker kSr{kSpeakerSr, "Sr"};

// By channel count, 1 to 8.
const Layout kLayouts[] = {
    {kSpeakerArrMono, {{kSpeakerM, "M"}}},
    {kSpeakerArrStereo, {kL, kR}},
    {kSpeakerArr30Music, {kL, kR, {kSpeakerS, "S"}}},
    {kSpeakerArr40Music, {kL, kR, kLs, kRs}},
    {kSpeakerArr50, {kL, kR, kC, kLs, kRs}},
    {kSpeakerArr51, {kL, kR, kC, kLfe, kLs, kRs}},
    {kSpeakerArr70Music, {kL, kR, kC, kLs, kRs, kSl, kSr}},
    {kSpeakerArr71Music, {kL, kR, kC, kLfe, kLs, kRs, kSl, kSr}},
};

constexpr int kLayoutCount = sizeof(kLayouts) / sizeof(kLayouts[0]);

} // namespace

void DescribeSpeakers(VstSpeakerArrangement& arrangement, int channels)
{
  std::memset(&arrangement, 0, sizeof(arrangement));
  arrangement.numChannels = channels;
  if (channels <= 0)
  {
    arrangement.type = kSpeakerArrEmpty;
    return;
  }
  if (channels > kLayoutCount)
  {
    // The record has no room to name every channel of such a product.
    arrangement.type = kSpeakerArrUserDefined;
    for (VstSpeakerProperties& speaker : arrangement.speakers) speaker.type = kSpeakerUndefined;
    return;
  }
  const Layout& layout = kLayouts[channels - 1];
  arrangement.type = layout.type;
  for (int i = 0; i < channels; ++i)
  {
    arrangement.speakers[i].type = layout.speakers[i].type;
    CopyText(arrangement.speakers[i].name, layout.speakers[i].name);
  }
}
