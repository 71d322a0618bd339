#pragma once

#include <cstdint>

// Which host loaded the plug-in, found from fragments of its product name.
enum HostKind : int32_t
{
  HostNotIdentified = -1,
  HostOther = 0,
  HostReaper = 1,
  HostCubase = 3,
  HostNuendo = 4,
  HostCakewalk = 5,
  HostFruity = 7,
  HostSamplitude = 8,
  HostLive = 9,
  HostMelodyne = 12,
  HostVstManLib = 13,
  HostAULab = 14,
  HostForte = 15,
  HostChainer = 16,
  HostAudition = 17,
  HostOrion = 18,
  HostSawStudio = 20
};

// Case does not matter; the first fragment found in table order decides.
HostKind HostKindFromProductName(const char* productName);

// The host reports major * 10000 + minor * 100 + third; the result has the
// major number in bits 16 and up, minor in bits 8 to 15, third in bits 0 to 7.
int32_t PackHostVersion(int32_t reportedVersion);
