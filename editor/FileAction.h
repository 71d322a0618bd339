#pragma once

#include <cstdint>

// What a file prompt asks for.
enum FileAction : int32_t
{
  FileOpen = 0,
  FileSave = 1
};
