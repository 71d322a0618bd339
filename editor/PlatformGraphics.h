#pragma once

class IGraphicsLice;
class IPlugBase;

// The platform's editor for a plug-in: a Win32 window on Windows, an X11
// window elsewhere. The module handle is the library's own, for its resources.
IGraphicsLice* CreatePlatformGraphics(IPlugBase& plugin, int width, int height, int frameRate,
                                      void* moduleHandle);
