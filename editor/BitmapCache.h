#pragma once

#include "core/PlugMutex.h"

#include <memory>
#include <vector>

class KitMemoryBitmap;

// The process's decoded bitmaps, shared by every plug-in instance and editor.
// Each resource is decoded once; the bitmaps live until the module unloads.
class BitmapCache
{
public:
  // The bitmap of the earliest entry with the id; none when there is none.
  static KitMemoryBitmap* Find(int id);
  // The cache holds the bitmap from now on.
  static KitMemoryBitmap* Add(int id, std::unique_ptr<KitMemoryBitmap> bitmap);
  // Takes over a bitmap made from another (id -1) unless it holds it already.
  static void Keep(KitMemoryBitmap* bitmap);
  // Frees the bitmap of the first entry that holds it.
  static void Drop(KitMemoryBitmap* bitmap);
  static int EntryCount();

private:
  struct Entry
  {
    int id;
    std::unique_ptr<KitMemoryBitmap> bitmap;
  };

  BitmapCache() = default;
  static BitmapCache& Instance();
  bool Holds(const KitMemoryBitmap* bitmap) const;

  PlugMutex lock;
  std::vector<Entry> entries;
  friend struct BitmapCacheInstance;
};
