#include "host/Lv2UridMap.h"

#include <algorithm>

Lv2UridMap::Lv2UridMap()
  : map{this, MapUri}, unmap{this, UnmapUrid}, mapFeature{LV2_URID__map, &map},
    unmapFeature{LV2_URID__unmap, &unmap}, features{&mapFeature, &unmapFeature, nullptr}
{
}

LV2_URID Lv2UridMap::Map(const char* uri)
{
  if (!uri) return 0;
  const auto found = std::find(uris.begin(), uris.end(), uri);
  if (found != uris.end()) return LV2_URID(found - uris.begin()) + 1;
  uris.emplace_back(uri);
  return LV2_URID(uris.size());
}

LV2_URID Lv2UridMap::MapUri(LV2_URID_Map_Handle handle, const char* uri)
{
  return static_cast<Lv2UridMap*>(handle)->Map(uri);
}

const char* Lv2UridMap::UnmapUrid(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
  const auto& uris = static_cast<Lv2UridMap*>(handle)->uris;
  return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}
