#pragma once

#include "core/PlugMutex.h"
#include "editor/kit/KitBitmap.h"

#include <memory>
#include <vector>

class KitMemoryBitmap;

// The process's decoded bitmaps, shared by every plug-in instance and editor.
// Each resource is decoded once, when an editor first needs its pixels; until
// then its entry holds the size from the image header and an empty bitmap
// that the decoding fills in place, so strips taken early stay valid. The
// bitmaps live until the module unloads.
class BitmapCache
{
public:
  // The bitmap of the earliest entry with the id, decoded or not, with its
  // image size; none when there is none.
  static KitMemoryBitmap* Find(int id, KitSize* imageSize = nullptr);
  // An entry for the resource whose pixels come later through Fill; a twin
  // is a bitmap at twice the size of another, for panels drawn larger. None
  // when the memory for the entry can't be had.
  static KitMemoryBitmap* AddUndecoded(int id, const char* name, KitSize imageSize,
                                       bool twin = false);
  // Whether the bitmap still waits for its pixels, with the resource to
  // decode them from; the name stays valid while the entry exists.
  static bool Undecoded(const KitMemoryBitmap* bitmap, int& id, const char*& name);
  // The earliest bitmap still waiting for its pixels, twins left out unless
  // asked for; none when all are decoded.
  static KitMemoryBitmap* FirstUndecoded(bool withTwins = true);
  // Moves the decoded pixels into a waiting bitmap; a bitmap decoded
  // meanwhile by another editor keeps its own.
  static void Fill(KitMemoryBitmap* bitmap, KitMemoryBitmap&& pixels);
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
    KitSize imageSize;
    // The resource's name for a bitmap decoded late, held apart from the
    // entry so that it keeps its address while the list grows.
    std::unique_ptr<char[]> name;
    bool waiting; // for its pixels
    bool twin = false;
  };

  BitmapCache() = default;
  static BitmapCache& Instance();
  bool Holds(const KitMemoryBitmap* bitmap) const;
  Entry* EntryOf(const KitMemoryBitmap* bitmap);
  KitMemoryBitmap* Append(Entry& entry);

  PlugMutex lock;
  std::vector<Entry> entries;
  friend struct BitmapCacheInstance;
};
