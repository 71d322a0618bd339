// Writes the LV2 bundle's Turtle files from the plug-in itself, at build
// time: manifest.ttl, orvel-eq.ttl and presets.ttl.
//
//   orvel-lv2-turtle BUNDLE_FOLDER
#include "lv2/TurtleWriter.h"
#include "plug/FormatBase.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{

// What a host selecting the slot on a fresh instance gets: the slot's own
// values, or for a slot never stored the values it captures, the defaults.
std::vector<Lv2Preset> ReadPresets(int count)
{
  std::vector<Lv2Preset> presets;
  for (int i = 0; i < count; ++i)
  {
    std::unique_ptr<FormatBase> fresh(CreatePlugin(nullptr));
    if (!fresh) return {};
    Lv2Preset preset{fresh->PresetName(i), {}};
    if (!fresh->SelectPreset(i)) return {};
    for (int p = 0; p < fresh->ParameterCount(); ++p)
      preset.values.push_back(fresh->Parameter(p)->Value());
    presets.push_back(preset);
  }
  return presets;
}

bool Write(const std::string& path, const std::string& text)
{
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (file) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s BUNDLE_FOLDER\n", argv[0]);
    return 2;
  }
  const std::unique_ptr<FormatBase> plug(CreatePlugin(nullptr));
  if (!plug) return 1;
  const TurtleWriter writer(*plug);
  if (!writer.UnitsKnown())
  {
    std::fprintf(stderr, "a parameter's unit has no LV2 name\n");
    return 1;
  }
  const std::vector<Lv2Preset> presets = ReadPresets(plug->PresetCount());
  if (int(presets.size()) != plug->PresetCount()) return 1;
  const std::string folder = std::string(argv[1]) + "/";
  return Write(folder + TurtleWriter::kManifestFile, writer.Manifest(plug->PresetCount())) &&
                 Write(folder + TurtleWriter::kPluginFile, writer.Plugin()) &&
                 Write(folder + TurtleWriter::kPresetsFile, writer.Presets(presets))
             ? 0
             : 1;
}
