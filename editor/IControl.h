#pragma once

#include "editor/IBitmapStrip.h"
#include "editor/BlendKind.h"
#include "editor/IPointerState.h"
#include "core/IRect.h"

#include <atomic>
#include <cstdint>

class IGraphicsCore;
class IPlugBase;

// A piece of the panel that shows one parameter's normalised value and turns
// mouse input into new values for the plug-in.
//
// The value, the default value and the two redraw flags are written by the
// host's thread (under the plug-in's lock) while the window's timer reads
// them, so each is one atomic word. Everything else belongs to the window's
// thread.
class IControl
{
public:
  // plugin may be none: such a control never sends a value or prompts.
  IControl(IPlugBase* owner, const IRect& bounds, int param, BlendKind blendKind = BlendAlphaOver);
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Virtual operations, in slot order.
  virtual ~IControl() = default;
  // A right-button press asks the editor for a typed value.
  virtual void HandlePress(int x, int y, const IPointerState& state);
  virtual void HandleRelease(int x, int y, const IPointerState& state);
  virtual void HandleDrag(int x, int y, int dX, int dY, const IPointerState& state);
  // Restores the value the plug-in first gave the control, if it gave one.
  virtual void HandleDoubleClick(int x, int y, const IPointerState& state);
  virtual void HandleWheel(int x, int y, const IPointerState& state, int notches);
  virtual bool HandleKey(int x, int y, int keyCode);
  virtual void HandleHover(int x, int y, const IPointerState& state);
  virtual void HandleLeave();
  virtual void Render(IGraphicsCore& graphics) = 0;
  // A normalised value from the plug-in; it is not sent back.
  virtual void AcceptParamValue(double v);
  virtual void SetHidden(bool hide);
  virtual void SetGreyed(bool grey);
  virtual bool HitTest(int x, int y) const;
  // Limits the value to the clamp range and flags the control for drawing;
  // with push it also hands the value to the plug-in.
  virtual void MarkDirty(bool push);
  // After a redraw pass: a requested redraw keeps the control dirty for one
  // more pass.
  virtual void MarkClean();
  virtual bool NeedsRedraw() const;

  const IRect& Area() const { return area; }
  const IRect& HitArea() const { return hitArea; }
  int ParamIndex() const { return paramIndex; }
  double Value() const { return value.load(); }
  // Stores the value as it is; MarkDirty limits it.
  void SetValue(double v) { value.store(v); }
  double DefaultValue() const { return defaultValue.load(); }
  bool IsHidden() const { return hidden; }
  bool IsGreyed() const { return greyed; }
  const IBlendSpec& Blend() const { return blend; }
  void RequestRedraw() { redrawRequested.store(true); }
  // The editor that owns the control, set when it takes the control; the
  // value prompt opens there.
  void SetEditor(IGraphicsCore* owner) { editor = owner; }

protected:
  // Blits the frame of the strip that shows the position into the area.
  void DrawFrame(IGraphicsCore& graphics, const IBitmapStrip& strip, double position) const;
  void AskForValue();

private:
  IPlugBase* plugin;
  IGraphicsCore* editor = nullptr;
  IRect area;
  IRect hitArea;
  int32_t paramIndex;
  std::atomic<double> value{0.0};
  std::atomic<double> defaultValue{-1.0};
  double clampLow = 0.0;
  double clampHigh = 1.0;
  std::atomic<bool> dirty{true};
  bool hidden = false;
  bool greyed = false;
  std::atomic<bool> redrawRequested{false};
  IBlendSpec blend;
};

static_assert(std::atomic<double>::is_always_lock_free, "control values must be lock-free words");
static_assert(std::atomic<bool>::is_always_lock_free, "redraw flags must be lock-free words");
