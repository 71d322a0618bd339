#pragma once

#include "host/VstPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh instance of the built plug-in for every test, loaded the way a host
// loads it.
class LoadedPlugin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    plug = VstPlugin::Load(ORVEL_MODULE_PATH, error);
    ASSERT_TRUE(plug) << error;
  }

  AEffect& Effect() { return plug->Effect(); }

  std::unique_ptr<VstPlugin> plug;
};
