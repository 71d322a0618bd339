#pragma once

#include "editor/IGraphicsLice.h"

// The editor where there is no window layer: the panel is built, keeps its
// values and renders into the back buffer, but no window can be opened and
// nothing is asked of the user.
class IGraphicsHeadless : public IGraphicsLice
{
public:
  IGraphicsHeadless(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
                    void* module);

  std::unique_ptr<KitMemoryBitmap> DecodeResourceBitmap(int resourceID, const char* name,
                                                        bool& outOfMemory) override;
  bool ReadResourceBitmapSize(int resourceID, const char* name, KitSize& imageSize) override;

private:
  void* moduleHandle;
};
