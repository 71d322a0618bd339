#include "editor/IGraphicsCore.h"

#include "editor/IBitmapControl.h"
#include "editor/IControl.h"
#include "core/ContentScale.h"
#include "core/IPlugBase.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// q reaches p when they overlap or q only touches p's left or top edge.
bool Reaches(const IRect& q, const IRect& p)
{
  return !q.IsEmpty() && !p.IsEmpty() && q.R >= p.L && q.L < p.R && q.B >= p.T && q.T < p.B;
}

IRect Bounds(const IRect& a, const IRect& b)
{
  return IRect{std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R), std::max(a.B, b.B)};
}

// An empty area takes r; an empty r leaves the area as it is.
void Widen(IRect& area, const IRect& r)
{
  if (area.IsEmpty())
    area = r;
  else if (!r.IsEmpty())
    area = Bounds(area, r);
}
} // namespace

IGraphicsCore::IGraphicsCore(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond)
  : plugin(owner), width(panelWidth), height(panelHeight), frameRate(framesPerSecond)
{
}

IGraphicsCore::~IGraphicsCore()
{
  controls.DeleteAll();
}

IControl* IGraphicsCore::AddControl(IControl* control)
{
  if (!control) return nullptr;
  control->SetEditor(this);
  if (controls.Add(control)) return control;
  delete control;
  return nullptr;
}

void IGraphicsCore::SetBackground(int resourceID, const char* name)
{
  const IBitmapStrip strip = LoadStrip(resourceID, name, 1);
  auto* background = new (std::nothrow) IBitmapControl(&plugin, 0, 0, -1, strip, BlendReplace);
  if (!background) return;
  background->SetEditor(this);
  if (!controls.InsertFront(background)) delete background;
}

void IGraphicsCore::PushParamToControls(int paramIndex, double value, bool isNormalized)
{
  if (!isNormalized)
  {
    const IParameter* param = plugin.Parameter(paramIndex);
    if (!param) return;
    value = param->ToNormalized(value);
  }
  for (int i = 0; i < controls.Size(); ++i)
  {
    IControl* control = controls.Get(i);
    if (control->ParamIndex() == paramIndex) control->AcceptParamValue(value);
  }
}

bool IGraphicsCore::CollectDirtyArea(IRect& area) const
{
  bool any = false;
  for (int i = 0; i < controls.Size(); ++i)
  {
    const IControl* control = controls.Get(i);
    if (!control->NeedsRedraw()) continue;
    any = true;
    Widen(area, control->Area());
  }
  for (const IRect& r : {readout.Uncovered(), readout.Covered(), menu.Uncovered(), menu.Covered()})
  {
    if (r.IsEmpty()) continue;
    any = true;
    Widen(area, r);
  }
  return any;
}

bool IGraphicsCore::PaintArea(const IRect& area)
{
  if (controls.Size() == 0) return true;
  redrawRect = area;
  for (int i = 0; i < controls.Size(); ++i)
  {
    IControl* control = controls.Get(i);
    if (!control->IsHidden() && Reaches(area, control->Area())) control->Render(*this);
    control->MarkClean();
  }
  readout.Render(*this, area);
  menu.Render(*this, area);
  return PresentToWindow(area);
}

int IGraphicsCore::ControlIndexAt(int x, int y) const
{
  if (captureIndex >= 0) return captureIndex;
  for (int i = controls.Size() - 1; i >= 0; --i)
  {
    const IControl* control = controls.Get(i);
    if (!control->IsHidden() && !control->IsGreyed() && control->HitTest(x, y)) return i;
  }
  return -1;
}

void IGraphicsCore::ReleaseCapture()
{
  captureIndex = -1;
  lastX = -1;
  lastY = -1;
}

void IGraphicsCore::RoutePress(int x, int y, const IPointerState& state)
{
  x = ToPanel(x);
  y = ToPanel(y);
  ReleaseCapture();
  if (menu.IsShown())
  {
    // Its release belongs to the menu too, wherever the panel now lies.
    releaseSwallowed = true;
    PressOnMenu(x, y);
    return;
  }
  const int i = ControlIndexAt(x, y);
  IControl* pressed = controls.Get(i);
  if (state.rightButton && (!pressed || pressed->ParamIndex() < 0) && plugin.OffersEditorSizes())
  {
    menu.Open(x, y, scale, PanelRect());
    return;
  }
  if (i < 0) return;
  captureIndex = i;
  lastX = x;
  lastY = y;
  pressShowsReadout = state.leftButton && !state.rightButton;
  wheelIndex = -1;
  IControl* control = controls.Get(i);
  control->HandlePress(x, y, state);
  // After the control's own handling: a switch reports its new value first.
  if (control->ParamIndex() >= 0) plugin.BeginParameterEdit(control->ParamIndex());
}

void IGraphicsCore::RouteDrag(int x, int y, const IPointerState& state)
{
  x = ToPanel(x);
  y = ToPanel(y);
  if (captureIndex < 0) return;
  const int dX = x - lastX;
  const int dY = y - lastY;
  if (dX == 0 && dY == 0) return;
  lastX = x;
  lastY = y;
  controls.Get(captureIndex)->HandleDrag(x, y, dX, dY, state);
}

void IGraphicsCore::RouteRelease(int x, int y, const IPointerState& state)
{
  x = ToPanel(x);
  y = ToPanel(y);
  const int i = ControlIndexAt(x, y);
  ReleaseCapture();
  // The pointer rests anew once it moves.
  hoverIndex = -1;
  if (releaseSwallowed)
  {
    releaseSwallowed = false;
    return;
  }
  IControl* control = controls.Get(i);
  if (!control) return;
  control->HandleRelease(x, y, state);
  if (control->ParamIndex() >= 0) plugin.EndParameterEdit(control->ParamIndex());
}

void IGraphicsCore::RouteDoubleClick(int x, int y, const IPointerState& state)
{
  x = ToPanel(x);
  y = ToPanel(y);
  ReleaseCapture();
  if (IControl* control = controls.Get(ControlIndexAt(x, y)))
    control->HandleDoubleClick(x, y, state);
}

void IGraphicsCore::RouteWheel(int x, int y, const IPointerState& state, int notches)
{
  x = ToPanel(x);
  y = ToPanel(y);
  const int i = ControlIndexAt(x, y);
  IControl* control = controls.Get(i);
  if (!control) return;
  control->HandleWheel(x, y, state, notches);
  if (control->ParamIndex() >= 0) wheelIndex = i;
}

void IGraphicsCore::RouteKey(int x, int y, int keyCode)
{
  x = ToPanel(x);
  y = ToPanel(y);
  if (IControl* control = controls.Get(ControlIndexAt(x, y))) control->HandleKey(x, y, keyCode);
}

bool IGraphicsCore::SetContentScale(double newScale)
{
  if (newScale != 1.0 && newScale != 1.5 && newScale != 2.0) return false;
  scaleGiven = true;
  ChangeScale(newScale);
  return true;
}

void IGraphicsCore::UseScreenDpi(double dpi)
{
  if (!scaleGiven) ChangeScale(ScaleForDpi(dpi));
}

double IGraphicsCore::ScaleForDpi(double dpi)
{
  const double nearest = NearestContentScale(dpi / 96.0);
  return nearest > 0.0 ? nearest : 1.0;
}

void IGraphicsCore::ChangeScale(double newScale)
{
  if (newScale == scale) return;
  menu.Close();
  const int oldWidth = Width();
  const int oldHeight = Height();
  scale = newScale;
  ApplyContentScale(oldWidth, oldHeight);
  for (int i = 0; i < controls.Size(); ++i) controls.Get(i)->MarkDirty(false);
  plugin.OnEditorResized(Width(), Height());
}

void IGraphicsCore::ApplyContentScale(int, int) {}

int IGraphicsCore::ToWindow(int panelPixels) const
{
  return static_cast<int>(std::floor(panelPixels * scale));
}

IRect IGraphicsCore::ToWindow(const IRect& r) const
{
  return IRect{ToWindow(r.L), ToWindow(r.T), ToWindow(r.R), ToWindow(r.B)};
}

// The panel pixel whose window pixels, as ToWindow rounds them, hold it.
int IGraphicsCore::ToPanel(int windowPixels) const
{
  return static_cast<int>(std::ceil((windowPixels + 1) / scale)) - 1;
}

IRect IGraphicsCore::ToPanel(const IRect& r) const
{
  if (r.IsEmpty()) return r;
  return IRect{ToPanel(r.L), ToPanel(r.T), ToPanel(r.R - 1) + 1, ToPanel(r.B - 1) + 1};
}

void IGraphicsCore::RouteHover(int x, int y)
{
  if (captureIndex >= 0) return;
  x = ToPanel(x);
  y = ToPanel(y);
  const int i = ControlIndexAt(x, y);
  if (i != hoverIndex)
  {
    hoverIndex = i;
    hoverTicks = 0;
  }
  if (wheelIndex != i) wheelIndex = -1;
}

void IGraphicsCore::RouteLeave()
{
  hoverIndex = -1;
  wheelIndex = -1;
}

void IGraphicsCore::SetReadoutFont(int resourceID, const char* name)
{
  const IBitmapStrip glyphs = LoadStrip(resourceID, name, PanelOverlay::kGlyphCount);
  readout.SetGlyphs(glyphs);
  menu.SetGlyphs(glyphs);
}

void IGraphicsCore::PressOnMenu(int x, int y)
{
  const double picked = menu.ScaleAt(x, y);
  menu.Close();
  if (picked > 0.0) SetContentScale(picked);
}

int IGraphicsCore::ReadoutIndex() const
{
  if (captureIndex >= 0) return pressShowsReadout ? captureIndex : -1;
  if (wheelIndex >= 0) return wheelIndex;
  if (hoverIndex >= 0 && hoverTicks >= HoverDelayTicks()) return hoverIndex;
  return -1;
}

void IGraphicsCore::CountRedrawTick()
{
  if (hoverIndex >= 0 && hoverTicks < HoverDelayTicks()) ++hoverTicks;
  const IControl* control = controls.Get(ReadoutIndex());
  // The parameter's value and texts as the host reads them.
  PlugMutex::Guard lock(plugin.Mutex());
  const IParameter* param = control ? plugin.Parameter(control->ParamIndex()) : nullptr;
  readout.Show(param, control ? control->Area() : IRect{}, IRect{0, 0, width, height});
}

void IGraphicsCore::ResizeEditor(int newWidth, int newHeight)
{
  width = newWidth;
  height = newHeight;
  ReleaseCapture();
  RouteLeave();
  readout.Show(nullptr, IRect{}, IRect{});
  menu.Close();
  controls.DeleteAll();
  plugin.OnEditorResized(newWidth, newHeight);
}

bool IGraphicsCore::HasWindow()
{
  return WindowHandle() != nullptr;
}

void* IGraphicsCore::OpenWindowInControl(void*, IControl*)
{
  return nullptr;
}

void IGraphicsCore::PaintVerticalSpan(const IColourARGB& colour, int x, int y1, int y2)
{
  StrokeLine(colour, static_cast<float>(x), static_cast<float>(y1), static_cast<float>(x),
             static_cast<float>(y2), IBlendSpec{BlendReplace, 1.0f}, false);
}

void IGraphicsCore::PaintHorizontalSpan(const IColourARGB& colour, int y, int x1, int x2)
{
  StrokeLine(colour, static_cast<float>(x1), static_cast<float>(y), static_cast<float>(x2),
             static_cast<float>(y), IBlendSpec{BlendReplace, 1.0f}, false);
}
