#include "editor/IGraphicsHeadless.h"

#include "editor/ResourceBitmap.h"

IGraphicsHeadless::IGraphicsHeadless(IPlugBase& owner, int panelWidth, int panelHeight,
                                     int framesPerSecond, void* module)
  : IGraphicsLice(owner, panelWidth, panelHeight, framesPerSecond), moduleHandle(module)
{
}

// The back buffer is the final picture.
bool IGraphicsHeadless::PresentToWindow(const IRect&)
{
  return true;
}

// No font layer off-screen; this product draws no text.
bool IGraphicsHeadless::RenderText(const ITextStyle&, const char*, const IRect&)
{
  return true;
}

void IGraphicsHeadless::PromptForValue(IControl*, IParameter*) {}

void IGraphicsHeadless::HostFolder(DynString& folder)
{
  folder.Set("");
}

void IGraphicsHeadless::PluginFolder(DynString& folder)
{
  folder.Set("");
}

void IGraphicsHeadless::AskForFile(DynString& path, FileAction, const char*, const char*)
{
  path.Set("");
}

bool IGraphicsHeadless::AskForColour(IColourARGB&, const char*)
{
  return false;
}

bool IGraphicsHeadless::OpenWebPage(const char*, const char*, const char*, const char*)
{
  return false;
}

void* IGraphicsHeadless::OpenEditorWindow(void*)
{
  return nullptr;
}

void IGraphicsHeadless::CloseEditorWindow() {}

void* IGraphicsHeadless::WindowHandle()
{
  return nullptr;
}

bool IGraphicsHeadless::HasWindowLayer() const
{
  return false;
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
