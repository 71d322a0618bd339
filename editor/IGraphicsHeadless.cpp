#include "editor/IGraphicsHeadless.h"

#include "editor/ResourceBitmap.h"

IGraphicsHeadless::IGraphicsHeadless(IPlugBase& owner, int panelWidth, int panelHeight,
                                     int framesPerSecond, void* module)
  : IGraphicsLice(owner, panelWidth, panelHeight, framesPerSecond), moduleHandle(module)
{
}

std::unique_ptr<KitMemoryBitmap>
IGraphicsHeadless::DecodeResourceBitmap(int resourceID, const char* name, bool& outOfMemory)
{
  return DecodeModuleBitmap(moduleHandle, resourceID, name, &outOfMemory);
}

bool IGraphicsHeadless::ReadResourceBitmapSize(int resourceID, const char* name, KitSize& imageSize)
{
  return ReadModuleBitmapSize(moduleHandle, resourceID, name, imageSize);
}
