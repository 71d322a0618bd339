#pragma once

#include "editor/IGraphicsCore.h"

#include <string>
#include <vector>

// A graphics core without pixels: it records the blits, presents and lines it
// is asked for, hands out strips of a size the test chooses and records value
// prompts.
class RecordingGraphics : public IGraphicsCore
{
public:
  explicit RecordingGraphics(IPlugBase& owner, int panelWidth = 664, int panelHeight = 215)
    : IGraphicsCore(owner, panelWidth, panelHeight, 30)
  {
  }

  struct Blit
  {
    IBitmapStrip strip;
    IRect dest;
    int srcX;
    int srcY;
    IBlendSpec blend;
  };
  struct Line
  {
    IColourARGB colour;
    float x1, y1, x2, y2;
    IBlendSpec blend;
    bool antialias;
  };
  struct Prompt
  {
    IControl* control;
    IParameter* param;
  };
  struct StripRequest
  {
    int resourceID;
    std::string name;
    int frameCount;
  };

  std::vector<Blit> blits;
  std::vector<IRect> presented;
  std::vector<Line> lines;
  std::vector<Prompt> prompts;
  std::vector<StripRequest> stripRequests;
  bool presentResult = true;
  int stripWidth = 664; // size of every strip LoadStrip hands out
  int stripHeight = 215;
  void* window = nullptr;

  void CreateBackBuffer() override {}
  bool PresentToWindow(const IRect& area) override
  {
    presented.push_back(area);
    return presentResult;
  }
  bool BlitBitmap(const IBitmapStrip& strip, const IRect& dest, int srcX, int srcY,
                  const IBlendSpec& blend) override
  {
    blits.push_back({strip, dest, srcX, srcY, blend});
    return true;
  }
  bool BlitRotated(const IBitmapStrip&, int, int, double, int, const IBlendSpec&) override
  {
    return true;
  }
  bool BlitRotatedMasked(const IBitmapStrip&, const IBitmapStrip&, const IBitmapStrip&, int, int,
                         double, const IBlendSpec&) override
  {
    return true;
  }
  bool PlotPoint(const IColourARGB&, float, float, const IBlendSpec&) override { return true; }
  bool WritePixel(const IColourARGB&, int, int) override { return true; }
  bool StrokeLine(const IColourARGB& colour, float x1, float y1, float x2, float y2,
                  const IBlendSpec& blend, bool antialias) override
  {
    lines.push_back({colour, x1, y1, x2, y2, blend, antialias});
    return true;
  }
  bool StrokeArc(const IColourARGB&, float, float, float, float, float, const IBlendSpec&,
                 bool) override
  {
    return true;
  }
  bool StrokeCircle(const IColourARGB&, float, float, float, const IBlendSpec&, bool) override
  {
    return true;
  }
  bool FillRectangle(const IColourARGB&, const IRect&, const IBlendSpec&) override { return true; }
  bool RenderText(const ITextStyle&, const char*, const IRect&) override { return true; }
  IColourARGB ReadPixel(int, int) override { return IColourARGB(); }
  uint32_t* BackBufferPixels() override { return nullptr; }
  void PromptForValue(IControl* control, IParameter* param) override
  {
    prompts.push_back({control, param});
  }
  void HostFolder(DynString&) override {}
  void PluginFolder(DynString&) override {}
  void AskForFile(DynString&, FileAction, const char*, const char*) override {}
  bool AskForColour(IColourARGB&, const char*) override { return false; }
  bool OpenWebPage(const char*, const char*, const char*, const char*) override { return false; }
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}
  void* WindowHandle() override { return window; }
  IBitmapStrip LoadStrip(int resourceID, const char* name, int frameCount) override
  {
    stripRequests.push_back({resourceID, name, frameCount});
    return IBitmapStrip{nullptr, stripWidth, stripHeight, frameCount};
  }
  IBitmapStrip ScaleStrip(const IBitmapStrip& strip, int, int) override { return strip; }
  IBitmapStrip CropStrip(const IBitmapStrip& strip, const IRect&) override { return strip; }
  void KeepBitmap(const IBitmapStrip&) override {}
  void DropBitmap(const IBitmapStrip&) override {}
};
