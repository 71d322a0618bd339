// A plug-in as the commands need it: loaded, opened at a sample rate and
// block size, and given the settings of the command line.
#pragma once

#include "host/tool/CommandLine.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class HostedPlugin;

class PluginSetup
{
public:
  static constexpr double kDefaultSampleRate = 44100.0;
  static constexpr int kDefaultBlockSize = 512;

  // A VST 2.4 module or a VST3 bundle, by its path, from its starting
  // point, then the settings. None, with the reason on err and status set,
  // when it cannot be loaded, or the start or a setting is refused. What is
  // done is told on notes.
  static std::unique_ptr<HostedPlugin> Start(const std::string& module,
                                             const std::vector<ParameterSetting>& settings,
                                             double sampleRate, int blockSize, std::ostream& err,
                                             std::ostream& notes, int& status,
                                             const StartingPoint& start = {});
  // As Start, and none also when the plug-in has nothing to measure: no
  // output or no processing.
  static std::unique_ptr<HostedPlugin> StartMeasured(const std::string& module,
                                                     const std::vector<ParameterSetting>& settings,
                                                     double sampleRate, int blockSize,
                                                     std::ostream& err, std::ostream& notes,
                                                     int& status);

  // An exit status: a setting that names no parameter or no value of it is
  // the user's error, and nothing is set from it. Each setting made is
  // told on notes with the normalised value sent.
  static int Apply(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings,
                   std::ostream& err, std::ostream& notes);
  // An exit status: the state file loaded and the program selected; a
  // program the plug-in lacks is the user's error.
  static int Begin(HostedPlugin& plugin, const StartingPoint& start, std::ostream& err,
                   std::ostream& notes);
};
