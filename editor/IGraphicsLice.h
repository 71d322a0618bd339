#pragma once

#include "editor/IGraphicsCore.h"
#include "editor/kit/KitBlend.h"
#include "editor/kit/KitMemoryBitmap.h"
#include "editor/SystemBitmap.h"

#include <memory>

// The drawing backend: paints the core's drawing operations into an
// off-screen 32-bit back buffer through the imaging kit, and loads bitmaps
// through the process-wide cache, decoded from the module's resources. A
// window layer above it presents the back buffer and overrides the window
// operations, which here behave as where no window can open.
class IGraphicsLice : public IGraphicsCore
{
public:
  // A bitmap resource's twin at twice the size has its id this much higher
  // and "@2x" before the extension of its name. Panels drawn larger take
  // their pixels from it.
  static constexpr int kHiResOffset = 100;

  ~IGraphicsLice() override;

  void CreateBackBuffer() override;
  // Whether CreateBackBuffer got the memory it needs.
  bool HasBackBuffer() const;
  // The back buffer is the final picture.
  bool PresentToWindow(const IRect& area) override;
  bool BlitBitmap(const IBitmapStrip& strip, const IRect& dest, int srcX, int srcY,
                  const IBlendSpec& blend) override;
  bool BlitRotated(const IBitmapStrip& strip, int centreX, int centreY, double angle, int yOffset,
                   const IBlendSpec& blend) override;
  bool BlitRotatedMasked(const IBitmapStrip& base, const IBitmapStrip& mask,
                         const IBitmapStrip& top, int x, int y, double angleDegrees,
                         const IBlendSpec& blend) override;
  // Points, lines, arcs, circles and fills take panel pixels; the single
  // pixels, the spans, the rotated blits and ReadPixel work on the back
  // buffer's own pixels.
  bool PlotPoint(const IColourARGB& colour, float x, float y, const IBlendSpec& blend) override;
  bool WritePixel(const IColourARGB& colour, int x, int y) override;
  bool StrokeLine(const IColourARGB& colour, float x1, float y1, float x2, float y2,
                  const IBlendSpec& blend, bool antialias) override;
  bool StrokeArc(const IColourARGB& colour, float centreX, float centreY, float radius,
                 float startAngle, float endAngle, const IBlendSpec& blend,
                 bool antialias) override;
  bool StrokeCircle(const IColourARGB& colour, float centreX, float centreY, float radius,
                    const IBlendSpec& blend, bool antialias) override;
  bool FillRectangle(const IColourARGB& colour, const IRect& rect,
                     const IBlendSpec& blend) override;
  // No font layer off-screen; this product draws no text.
  bool RenderText(const ITextStyle& style, const char* text, const IRect& area) override;
  IColourARGB ReadPixel(int x, int y) override;
  uint32_t* BackBufferPixels() override;
  // Nothing is asked of the user: no value, no file or colour, no web page;
  // the folders are empty.
  void PromptForValue(IControl* control, IParameter* param) override;
  void HostFolder(DynString& folder) override;
  void PluginFolder(DynString& folder) override;
  void AskForFile(DynString& path, FileAction action, const char* startFolder,
                  const char* extensions) override;
  bool AskForColour(IColourARGB& colour, const char* prompt) override;
  bool OpenWebPage(const char* address, const char* title, const char* confirmText,
                   const char* failureText) override;
  // No window opens.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void* WindowHandle() override;
  IBitmapStrip LoadStrip(int resourceID, const char* name, int frameCount) override;
  IBitmapStrip ScaleStrip(const IBitmapStrip& strip, int newWidth, int newHeight) override;
  IBitmapStrip CropStrip(const IBitmapStrip& strip, const IRect& rect) override;
  void PaintVerticalSpan(const IColourARGB& colour, int x, int y1, int y2) override;
  void PaintHorizontalSpan(const IColourARGB& colour, int y, int x1, int x2) override;
  void KeepBitmap(const IBitmapStrip& strip) override;
  void DropBitmap(const IBitmapStrip& strip) override;
  bool HasWindowLayer() const override;
  // From the module's resources. None when the resource is missing or
  // cannot be decoded; none with outOfMemory set when the decoding could not
  // get its memory.
  virtual std::unique_ptr<KitMemoryBitmap> DecodeResourceBitmap(int resourceID, const char* name,
                                                                bool& outOfMemory);
  // The size in the resource's image header; false when the resource is
  // missing or its header cannot be read.
  virtual bool ReadResourceBitmapSize(int resourceID, const char* name, KitSize& imageSize);

  // Decodes every loaded bitmap the panel draws at its scale that still
  // waits for its pixels, before a window shows the panel. False when memory
  // ran out: the panel cannot be shown now, and a later call tries again.
  bool DecodeLoadedBitmaps();

protected:
  // The module is the library whose resources hold the bitmaps.
  IGraphicsLice(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
                void* module);

  // The back buffer's surface; none before CreateBackBuffer.
  SystemBitmap* BackBuffer() const { return backBuffer.get(); }
  void* Module() const { return moduleHandle; }

  // The back buffer takes the panel's size at the new scale.
  void ApplyContentScale(int oldWidth, int oldHeight) override;

private:
  static KitBlend KitBlendFor(const IBlendSpec& blend);
  // A panel coordinate in window pixels, unrounded.
  float Scaled(float v) const { return static_cast<float>(v * ContentScale()); }
  // The loaded twin at twice the size of a bitmap resource of that size;
  // none when the module has none.
  KitMemoryBitmap* LoadHiRes(int resourceID, const char* name, const KitSize& size);
  // BlitBitmap at a scale other than 1: the whole frame is resampled onto
  // its window pixels, of which those inside the clipped area are written,
  // so that a partial repaint gives the pixels a whole one does.
  void BlitAtScale(const IBitmapStrip& strip, const IRect& dest, const IRect& clipped, int srcX,
                   int srcY, const IBlendSpec& blend);
  // The back buffer's pixels; 0 × 0 before CreateBackBuffer.
  KitBitmap Target() const;
  // Decodes the bitmap if it still waits for its pixels; false when memory
  // ran out, and the bitmap stays empty (0 × 0) and waiting.
  bool Decoded(KitMemoryBitmap* bitmap);

  void* moduleHandle;
  std::unique_ptr<SystemBitmap> backBuffer;
  std::unique_ptr<KitMemoryBitmap> scratch;
};
