#include "core/HostKind.h"

#include "core/TextCopy.h"

#include <cctype>
#include <cstring>

namespace
{
struct HostFragment
{
  const char* fragment;
  HostKind kind;
};

// Order matters: a name holding "nuendo" and "cubase" is Cubase.
constexpr HostFragment kHostFragments[] = {
    {"cubase", HostCubase},     {"reaper", HostReaper},         {"nuendo", HostNuendo},
    {"cakewalk", HostCakewalk}, {"samplitude", HostSamplitude}, {"fruity", HostFruity},
    {"live", HostLive},         {"melodyne", HostMelodyne},     {"vstmanlib", HostVstManLib},
    {"aulab", HostAULab},       {"forte", HostForte},           {"chainer", HostChainer},
    {"audition", HostAudition}, {"orion", HostOrion},           {"sawstudio", HostSawStudio},
};
} // namespace

HostKind HostKindFromProductName(const char* productName)
{
  char lower[256];
  CopyText(lower, productName);
  for (char* c = lower; *c; ++c)
    *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  for (const HostFragment& entry : kHostFragments)
  {
    if (std::strstr(lower, entry.fragment)) return entry.kind;
  }
  return HostOther;
}

int32_t PackHostVersion(int32_t reported)
{
  // Wide arithmetic: a nonsense version from a host must not overflow.
  const int64_t v = reported;
  const int64_t packed = (v / 10000) * 0x10000 + ((v % 10000) / 100) * 0x100 + v % 100;
  return static_cast<int32_t>(static_cast<uint32_t>(packed));
}
