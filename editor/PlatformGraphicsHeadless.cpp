// Where there is no window layer the platform's editor draws off-screen.
#include "editor/IGraphicsHeadless.h"
#include "editor/PlatformGraphics.h"

IGraphicsLice* CreatePlatformGraphics(IPlugBase& plugin, int width, int height, int frameRate,
                                      void* moduleHandle)
{
  return new IGraphicsHeadless(plugin, width, height, frameRate, moduleHandle);
}
