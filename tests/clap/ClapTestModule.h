#pragma once

#include "host/ClapPlugin.h"
#include "plug/EqParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// The built orvel-eq.clap and the VST 2.4 module beside it, as the build
// tree holds them (the tests run in its top folder).
#if defined(_WIN32)
constexpr const char* kClapModulePath = ".\\orvel-eq.clap";
constexpr const char* kVstModulePath = ".\\orvel-eq.dll";
#else
constexpr const char* kClapModulePath = "./orvel-eq.clap";
constexpr const char* kVstModulePath = "./orvel-eq.so";
#endif

// The plain value a CLAP host sends for the normalised float f a VST 2.4
// host would send, from the parameter table alone: the nearest step for a
// stepped parameter, else min + f (max - min).
inline double PlainOfFloat(int param, float f)
{
  const EqParameterRow& row = kEqParameters[param];
  const double plain = double(f) * (row.max - row.min) + row.min;
  return row.kind == IParameter::KindEnumerated ? std::floor(plain + 0.5) : plain;
}

// A fresh instance of the CLAP plug-in for each test; every call it made
// into the host must have come on an allowed thread.
class ClapTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    clap = ClapPlugin::Load(kClapModulePath, error);
    ASSERT_TRUE(clap) << error;
  }
  void TearDown() override
  {
    if (!clap) return;
    for (const std::string& fault : clap->ThreadFaults()) ADD_FAILURE() << fault;
  }

  std::unique_ptr<ClapPlugin> clap;
};
