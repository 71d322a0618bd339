#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <string>
#include <vector>

// The host's URID map and unmap: every URI asked for gets the next number,
// from 1, for the life of the map. A plug-in calls them on one thread at a
// time here: this host runs nothing in parallel with them.
class Lv2UridMap
{
public:
  Lv2UridMap();
  Lv2UridMap(const Lv2UridMap&) = delete;
  Lv2UridMap& operator=(const Lv2UridMap&) = delete;

  LV2_URID Map(const char* uri);
  LV2_URID_Map* MapFeatureData() { return &map; }
  LV2_URID_Unmap* UnmapFeatureData() { return &unmap; }
  // The map and unmap features, ended by a null, for instantiate and state.
  const LV2_Feature* const* Features() const { return features; }

private:
  static LV2_URID MapUri(LV2_URID_Map_Handle handle, const char* uri);
  static const char* UnmapUrid(LV2_URID_Unmap_Handle handle, LV2_URID urid);

  std::vector<std::string> uris;
  LV2_URID_Map map;
  LV2_URID_Unmap unmap;
  LV2_Feature mapFeature;
  LV2_Feature unmapFeature;
  const LV2_Feature* features[3];
};
