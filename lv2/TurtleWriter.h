#pragma once

#include "core/IPlugBase.h"

#include <string>
#include <vector>

// One of the plug-in's presets as LV2 hosts apply it: the label and the
// value of every parameter, in parameter order.
struct Lv2Preset
{
  std::string label;
  std::vector<double> values;
};

// The bundle's Turtle data, written from what the plug-in itself defines:
// its identity, its parameters (from the one parameter table) and its
// presets, so that no value is written twice.
class TurtleWriter
{
public:
  static constexpr const char* kManifestFile = "manifest.ttl";
  static constexpr const char* kPluginFile = "orvel-eq.ttl";
  static constexpr const char* kPresetsFile = "presets.ttl";

  explicit TurtleWriter(const IPlugBase& plugin) : plug(plugin) {}

  std::string Manifest(int presetCount) const;
  std::string Plugin() const;
  std::string Presets(const std::vector<Lv2Preset>& presets) const;
  // False when a parameter carries a unit LV2 has no name for here.
  bool UnitsKnown() const;

  static std::string PresetUri(int index);

private:
  void AppendPorts(std::string& out) const;
  void AppendControlPort(std::string& out, int paramIndex) const;
  void AppendUi(std::string& out) const;

  const IPlugBase& plug;
};
