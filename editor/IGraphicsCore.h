#pragma once

#include "core/DynString.h"
#include "editor/IBitmapStrip.h"
#include "editor/BlendKind.h"
#include "editor/FileAction.h"
#include "editor/IColourARGB.h"
#include "core/IEditorLink.h"
#include "editor/IPointerState.h"
#include "core/IRect.h"
#include "editor/ITextStyle.h"
#include "core/PtrArray.h"
#include "editor/ScaleMenu.h"
#include "editor/ValueReadout.h"

#include <cstdint>

class IControl;
class IParameter;
class IPlugBase;

// The platform-neutral editor: the panel's controls in drawing order, which of
// them need redrawing, the redraw pass into the back buffer, the routing of
// pointer and key events, and the values travelling from the plug-in to the
// controls. Drawing, bitmaps and the window come from the derived classes.
class IGraphicsCore : public IEditorLink
{
public:
  IGraphicsCore(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond);
  IGraphicsCore(const IGraphicsCore&) = delete;
  IGraphicsCore& operator=(const IGraphicsCore&) = delete;

  // Virtual operations, in slot order.
  void CreateBackBuffer() override = 0;
  virtual bool PresentToWindow(const IRect& area) = 0;
  // Copies the strip's region starting at (srcX, srcY) into dest, clipped to
  // the area being repainted.
  virtual bool BlitBitmap(const IBitmapStrip& strip, const IRect& dest, int srcX, int srcY,
                          const IBlendSpec& blend) = 0;
  virtual bool BlitRotated(const IBitmapStrip& strip, int centreX, int centreY, double angle,
                           int yOffset, const IBlendSpec& blend) = 0;
  virtual bool BlitRotatedMasked(const IBitmapStrip& base, const IBitmapStrip& mask,
                                 const IBitmapStrip& top, int x, int y, double angleDegrees,
                                 const IBlendSpec& blend) = 0;
  virtual bool PlotPoint(const IColourARGB& colour, float x, float y, const IBlendSpec& blend) = 0;
  virtual bool WritePixel(const IColourARGB& colour, int x, int y) = 0;
  virtual bool StrokeLine(const IColourARGB& colour, float x1, float y1, float x2, float y2,
                          const IBlendSpec& blend, bool antialias) = 0;
  virtual bool StrokeArc(const IColourARGB& colour, float centreX, float centreY, float radius,
                         float startAngle, float endAngle, const IBlendSpec& blend,
                         bool antialias) = 0;
  virtual bool StrokeCircle(const IColourARGB& colour, float centreX, float centreY, float radius,
                            const IBlendSpec& blend, bool antialias) = 0;
  virtual bool FillRectangle(const IColourARGB& colour, const IRect& rect,
                             const IBlendSpec& blend) = 0;
  virtual bool RenderText(const ITextStyle& style, const char* text, const IRect& area) = 0;
  virtual IColourARGB ReadPixel(int x, int y) = 0;
  virtual uint32_t* BackBufferPixels() = 0;
  // Stores the size, drops every control and tells the plug-in.
  virtual void ResizeEditor(int newWidth, int newHeight);
  virtual bool HasWindow();
  virtual void PromptForValue(IControl* control, IParameter* param) = 0;
  virtual void HostFolder(DynString& folder) = 0;
  virtual void PluginFolder(DynString& folder) = 0;
  virtual void AskForFile(DynString& path, FileAction action, const char* startFolder,
                          const char* extensions) = 0;
  virtual bool AskForColour(IColourARGB& colour, const char* prompt) = 0;
  virtual bool OpenWebPage(const char* address, const char* title, const char* confirmText,
                           const char* failureText) = 0;
  virtual void* OpenWindowInControl(void* parentWindow, IControl* parentControl);
  void* OpenEditorWindow(void* parentWindow) override = 0;
  void CloseEditorWindow() override = 0;
  virtual void* WindowHandle() = 0;
  ~IGraphicsCore() override;
  virtual IBitmapStrip LoadStrip(int resourceID, const char* name, int frameCount) = 0;
  virtual IBitmapStrip ScaleStrip(const IBitmapStrip& strip, int newWidth, int newHeight) = 0;
  virtual IBitmapStrip CropStrip(const IBitmapStrip& strip, const IRect& rect) = 0;
  // Puts a control showing the bitmap under every other control.
  virtual void SetBackground(int resourceID, const char* name);
  virtual void PaintVerticalSpan(const IColourARGB& colour, int x, int y1, int y2);
  virtual void PaintHorizontalSpan(const IColourARGB& colour, int y, int x1, int x2);
  virtual void KeepBitmap(const IBitmapStrip& strip) = 0;
  virtual void DropBitmap(const IBitmapStrip& strip) = 0;

  // The core owns the control from now on. None, and the control deleted,
  // when the list cannot grow.
  IControl* AddControl(IControl* control);

  // A plain value is normalised by its parameter first; an unknown parameter
  // changes nothing.
  void PushParamToControls(int paramIndex, double value, bool isNormalized) override;

  // Widens area (all zero on entry) by every control that needs redrawing;
  // true when there is one, even if its area is empty.
  bool CollectDirtyArea(IRect& area) const;
  // Renders the controls that the area reaches, in list order, leaves every
  // control clean and presents the area.
  bool PaintArea(const IRect& area);

  // The captured control, else the topmost control hit that is neither
  // hidden nor greyed; -1 for none.
  int ControlIndexAt(int x, int y) const;
  // Pointer and key events at points of the window, in window pixels; the
  // controls receive panel pixels.
  void RoutePress(int x, int y, const IPointerState& state);
  void RouteRelease(int x, int y, const IPointerState& state);
  void RouteDrag(int x, int y, const IPointerState& state);
  void RouteDoubleClick(int x, int y, const IPointerState& state);
  void RouteWheel(int x, int y, const IPointerState& state, int notches);
  void RouteKey(int x, int y, int keyCode);
  // The pointer moving with no button held, and leaving the window.
  void RouteHover(int x, int y);
  void RouteLeave();

  // The readout of a control's value beside it, shown while the control is
  // held with the left button, after a wheel turn on it until the pointer
  // leaves it, and once the pointer has rested on it for half a second.
  // Without its glyphs there is none.
  // The same glyphs serve the menu that a right click on the panel's
  // background opens, in which the user picks the size of the panel.
  void SetReadoutFont(int resourceID, const char* name);
  const ValueReadout& Readout() const { return readout; }
  const ScaleMenu& SizeMenu() const { return menu; }
  // The window layer's redraw tick, before it collects the dirty area: the
  // hover delay counts in ticks, and the readout follows the value.
  void CountRedrawTick();
  int HoverDelayTicks() const { return (frameRate + 1) / 2; }

  // The panel's size in window pixels at the content scale.
  int Width() const override { return ToWindow(width); }
  int Height() const override { return ToWindow(height); }
  // 1, 1.5 and 2 are taken; the panel keeps its layout in panel pixels and
  // is drawn, and its input read, at the scale. The back buffer and an open
  // window follow, and the plug-in hears of the new size.
  // A scale given here, by a format or by the user, decides from then on;
  // until then the window layer takes the one its screen asks for.
  bool SetContentScale(double newScale) override;
  double ContentScale() const { return scale; }
  // The taken scale nearest to a screen's dots per inch: 96 is 1, 144 is
  // 1.5 and 192 is 2.
  static double ScaleForDpi(double dpi);
  // The whole panel, in panel pixels.
  IRect PanelRect() const { return IRect{0, 0, width, height}; }
  // Panel pixels to window pixels: each edge scaled and rounded down, so
  // that neighbouring rectangles still meet without overlapping.
  int ToWindow(int panelPixels) const;
  IRect ToWindow(const IRect& panelRect) const;
  // Window pixels to the panel pixel that holds them.
  int ToPanel(int windowPixels) const;
  // The panel pixels that cover a rectangle of window pixels.
  IRect ToPanel(const IRect& windowRect) const;
  int FrameRate() const { return frameRate; }
  const IRect& RedrawRect() const { return redrawRect; }
  int CaptureIndex() const { return captureIndex; }
  int ControlCount() const { return controls.Size(); }
  // None for an index out of range.
  IControl* Control(int index) const { return controls.Get(index); }
  IPlugBase& Plugin() const { return plugin; }

private:
  void ReleaseCapture();
  // The control whose value the readout shows now; -1 for none.
  int ReadoutIndex() const;
  void ChangeScale(double newScale);
  // A press while the size menu is open picks from it, or only closes it.
  void PressOnMenu(int x, int y);

protected:
  // After the content scale changed from one at which the panel had the
  // old size in window pixels: the layers above resize what they hold (the
  // back buffer, the window).
  virtual void ApplyContentScale(int oldWidth, int oldHeight);
  // The dots per inch of the window's screen, whose scale is taken unless
  // a scale was given.
  void UseScreenDpi(double dpi);

private:
  PtrArray<IControl> controls;
  IPlugBase& plugin;
  IRect redrawRect;
  int32_t width;
  int32_t height;
  int32_t frameRate;
  int32_t captureIndex = -1;
  int32_t lastX = 0;
  int32_t lastY = 0;
  ValueReadout readout;
  ScaleMenu menu;
  // Whether the press that holds the capture shows the readout.
  bool pressShowsReadout = false;
  bool releaseSwallowed = false;
  int32_t wheelIndex = -1;
  int32_t hoverIndex = -1;
  int32_t hoverTicks = 0;
  double scale = 1.0;
  bool scaleGiven = false;
};
