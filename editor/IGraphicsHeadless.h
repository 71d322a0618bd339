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

  bool PresentToWindow(const IRect& area) override;
  bool RenderText(const ITextStyle& style, const char* text, const IRect& area) override;
  void PromptForValue(IControl* control, IParameter* param) override;
  void HostFolder(DynString& folder) override;
  void PluginFolder(DynString& folder) override;
  void AskForFile(DynString& path, FileAction action, const char* startFolder,
                  const char* extensions) override;
  bool AskForColour(IColourARGB& colour, const char* prompt) override;
  bool OpenWebPage(const char* address, const char* title, const char* confirmText,
                   const char* failureText) override;
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void* WindowHandle() override;
  bool HasWindowLayer() const override;
  std::unique_ptr<KitMemoryBitmap> DecodeResourceBitmap(int resourceID, const char* name,
                                                        bool& outOfMemory) override;
  bool ReadResourceBitmapSize(int resourceID, const char* name, KitSize& imageSize) override;

private:
  void* moduleHandle;
};
