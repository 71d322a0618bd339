#include "editor/BitmapCache.h"

#include "editor/kit/KitMemoryBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

// Made when the module loads, before any plug-in exists, and torn down when it
// unloads, freeing the bitmaps in list order.
struct BitmapCacheInstance
{
  BitmapCache cache;
};

namespace
{
BitmapCacheInstance processCache;

std::unique_ptr<char[]> CopyOfName(const char* name)
{
  const size_t length = name ? std::strlen(name) : 0;
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (copy)
  {
    if (length) std::memcpy(copy.get(), name, length);
    copy[length] = '\0';
  }
  return copy;
}
} // namespace

BitmapCache& BitmapCache::Instance()
{
  return processCache.cache;
}

KitMemoryBitmap* BitmapCache::Find(int id, KitSize* imageSize)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  for (const Entry& entry : cache.entries)
  {
    if (entry.id != id) continue;
    if (imageSize) *imageSize = entry.imageSize;
    return entry.bitmap.get();
  }
  return nullptr;
}

// Called under the lock. When the list cannot grow the entry is left to the
// caller untouched. An entry whose bitmap could not be made is never kept: it
// would stand first for its id in every later construction and end the
// decoding of the entries after it.
KitMemoryBitmap* BitmapCache::Append(Entry& entry)
{
  if (!entry.bitmap) return nullptr;
  try
  {
    entries.reserve(entries.size() + 1);
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
  entries.push_back(std::move(entry));
  return entries.back().bitmap.get();
}

KitMemoryBitmap* BitmapCache::AddUndecoded(int id, const char* name, KitSize imageSize, bool twin)
{
  std::unique_ptr<char[]> copy = CopyOfName(name);
  if (!copy) return nullptr;
  std::unique_ptr<KitMemoryBitmap> empty(new (std::nothrow) KitMemoryBitmap());
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  Entry entry{id, std::move(empty), imageSize, std::move(copy), true, twin};
  return cache.Append(entry);
}

BitmapCache::Entry* BitmapCache::EntryOf(const KitMemoryBitmap* bitmap)
{
  auto held = std::find_if(entries.begin(), entries.end(),
                           [bitmap](const Entry& entry) { return entry.bitmap.get() == bitmap; });
  return held == entries.end() ? nullptr : &*held;
}

bool BitmapCache::Undecoded(const KitMemoryBitmap* bitmap, int& id, const char*& name)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  const Entry* entry = cache.EntryOf(bitmap);
  if (!entry || !entry->waiting) return false;
  id = entry->id;
  name = entry->name.get();
  return true;
}

KitMemoryBitmap* BitmapCache::FirstUndecoded(bool withTwins)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  for (const Entry& entry : cache.entries)
    if (entry.waiting && (withTwins || !entry.twin)) return entry.bitmap.get();
  return nullptr;
}

void BitmapCache::Fill(KitMemoryBitmap* bitmap, KitMemoryBitmap&& pixels)
{
  BitmapCache& cache = Instance();
  PlugMutex::Guard guard(cache.lock);
  Entry* entry = cache.EntryOf(bitmap);
  if (!entry || !entry->waiting) return;
  *entry->bitmap = std::move(pixels);
  entry->waiting = false;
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
  Entry entry{-1, std::unique_ptr<KitMemoryBitmap>(bitmap),
              KitSize{bitmap->Width(), bitmap->Height()}, nullptr, false};
  // Strips still show a bitmap the list had no room for: it is never freed
  // rather than freed under them.
  if (!cache.Append(entry)) entry.bitmap.release();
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
