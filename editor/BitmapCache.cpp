#include "editor/BitmapCache.h"

#include "editor/kit/KitMemoryBitmap.h"

#include <algorithm>

// Made when the module loads, before any plug-in exists, and torn down when it
// unloads, freeing the bitmaps in list order.
struct BitmapCacheInstance
{
  BitmapCache cache;
};

namespace
{
BitmapCacheInstance processCache;
}

BitmapCache& BitmapCache::Instance()
{
  return processCache.cache;
}

KitMemoryBitmap* BitmapCache::Find(int id)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  for (const Entry& entry : cache.entries)
    if (entry.id == id) return entry.bitmap.get();
  return nullptr;
}

KitMemoryBitmap* BitmapCache::Add(int id, std::unique_ptr<KitMemoryBitmap> bitmap)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  KitMemoryBitmap* added = bitmap.get();
  cache.entries.push_back({id, std::move(bitmap)});
  return added;
}

bool BitmapCache::Holds(const KitMemoryBitmap* bitmap) const
{
  return std::any_of(entries.begin(), entries.end(),
                     [bitmap](const Entry& entry) { return entry.bitmap.get() == bitmap; });
}

void BitmapCache::Keep(KitMemoryBitmap* bitmap)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  // A second entry for one bitmap would free it twice.
  if (!bitmap || cache.Holds(bitmap)) return;
  cache.entries.push_back({-1, std::unique_ptr<KitMemoryBitmap>(bitmap)});
}

void BitmapCache::Drop(KitMemoryBitmap* bitmap)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  auto held = std::find_if(cache.entries.begin(), cache.entries.end(),
                           [bitmap](const Entry& entry) { return entry.bitmap.get() == bitmap; });
  if (held != cache.entries.end()) cache.entries.erase(held);
}

int BitmapCache::EntryCount()
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  return static_cast<int>(cache.entries.size());
}
