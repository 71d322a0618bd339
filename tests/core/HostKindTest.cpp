#include "core/HostKind.h"
#include "tests/core/TestPlug.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct HostNameCase
{
  const char* name;
  HostKind expected;
};

TEST(HostKind, ProductNameFragmentsInTableOrder)
{
  const HostNameCase cases[] = {
      {"Cubase", HostCubase},
      {"CUBASE VST", HostCubase},
      {"Nuendo and cUbAsE", HostCubase}, // cubase is tried first
      {"Nuendo", HostNuendo},
      {"REAPER", HostReaper},
      {"Cakewalk Sonar", HostCakewalk},
      {"Samplitude Pro", HostSamplitude},
      {"Fruity Loops", HostFruity},
      {"Live", HostLive},
      {"Deliverance", HostLive}, // inside a longer word
      {"Reaper Live", HostReaper},
      {"Melodyne", HostMelodyne},
      {"vstmanlib", HostVstManLib},
      {"AULab", HostAULab},
      {"Forte", HostForte},
      {"Chainer", HostChainer},
      {"Adobe Audition", HostAudition},
      {"Orion", HostOrion},
      {"SAWStudio", HostSawStudio},
      {"Ardour", HostOther},
      {"", HostOther},
      {nullptr, HostOther},
  };
  for (const HostNameCase& c : cases)
    EXPECT_EQ(HostKindFromProductName(c.name), c.expected) << (c.name ? c.name : "(none)");
}

TEST(HostKind, OnlyTheFirst255CharactersAreSearched)
{
  const std::string hidden = std::string(255, 'x') + "cubase";
  EXPECT_EQ(HostKindFromProductName(hidden.c_str()), HostOther);
  const std::string visible = std::string(249, 'x') + "cubase";
  EXPECT_EQ(HostKindFromProductName(visible.c_str()), HostCubase);
}

TEST(HostKind, VersionPacking)
{
  const struct
  {
    int32_t reported;
    int32_t packed;
  } cases[] = {{20105, 0x20105}, {4000, 0x2800},   {0, 0},
               {99, 0x63},       {12345, 0x1172D}, {2147483647, 0x46DC242F}};
  for (const auto& c : cases) EXPECT_EQ(PackHostVersion(c.reported), c.packed) << c.reported;
  EXPECT_EQ(PackHostVersion(-20105), -0x20105); // defined, not undefined behaviour
}

TEST(HostKind, SetHostStoresKindAndVersionAndIdentifyHostReturnsThem)
{
  TestPlug plug;
  EXPECT_EQ(plug.IdentifyHost(), HostNotIdentified);
  plug.SetHost("Adobe Audition", 30000);
  EXPECT_EQ(plug.IdentifiedHost(), HostAudition);
  EXPECT_EQ(plug.HostVersion(), 0x30000);
  EXPECT_EQ(plug.IdentifyHost(), HostAudition);
  plug.SetHost("", 0);
  EXPECT_EQ(plug.IdentifyHost(), HostOther);
  EXPECT_EQ(plug.HostVersion(), 0);
}
} // namespace
