// Resources that are present but cannot be pictures decode to none, through
// the same lookup and decoders the editor uses.
#include "editor/kit/KitMemoryBitmap.h"
#include "editor/ResourceBitmap.h"

#include <gtest/gtest.h>

TEST(BadResource, DecodesToNone)
{
  struct Row
  {
    int id;
    const char* name;
    const char* what;
  };
  const Row rows[] = {
      {201, "short.png", "7 bytes"},
      {202, "wrong.png", "8 bytes without the PNG signature"},
      {203, "cut.png", "a PNG cut short"},
      {204, "cut.jpg", "a PNG's bytes filed as a JPEG"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(DecodeModuleBitmap(nullptr, row.id, row.name), nullptr) << row.what;
  // The whole file under another id decodes: the fixtures differ only in their bytes.
  EXPECT_NE(DecodeModuleBitmap(nullptr, 205, "whole.png"), nullptr);
}
