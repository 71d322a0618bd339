#pragma once

class IGraphicsLice;
class IPlugBase;

// The platform's editor for a plug-in: a window on Windows, an off-screen
// panel elsewhere. The module handle is the library's own, for its resources.
IGraphicsLice* CreatePlatformGraphics(IPlugBase& plugin, int width, int height, int frameRate,
                                      void* moduleHandle);
