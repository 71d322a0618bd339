#include "editor/IGraphicsLice.h"

#include "core/DefinitionFault.h"
#include "editor/BitmapCache.h"
#include "editor/kit/KitDraw.h"
#include "editor/kit/KitResample.h"
#include "editor/kit/KitShapes.h"
#include "editor/ResourceBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

constexpr double kRadiansPerDegree = 0.017453292519943295;

KitRect ToKit(const IRect& r)
{
  return KitRect{r.L, r.T, r.R, r.B};
}

// A bitmap the editor names must exist: the panel cannot be drawn without it.
void RequireResourceFound(bool found, int resourceID, const char* name)
{
  if (found) return;
  StopOnDefinitionFault("IGraphicsLice: assertion imgResourceFound failed for %d \"%s\"",
                        resourceID, name ? name : "");
}

// Spans clamp to the editor, so they need at least one pixel to land on.
bool SpanFits(const KitBitmap& target)
{
  return target.pixels && target.width > 0 && target.height > 0;
}

} // namespace

IGraphicsLice::IGraphicsLice(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
                             void* module)
  : IGraphicsCore(owner, panelWidth, panelHeight, framesPerSecond), moduleHandle(module)
{
}

IGraphicsLice::~IGraphicsLice()
{
  backBuffer.reset();
  scratch.reset();
}

// ---- Where no window can open ------------------------------------------

bool IGraphicsLice::PresentToWindow(const IRect&)
{
  return true;
}

bool IGraphicsLice::RenderText(const ITextStyle&, const char*, const IRect&)
{
  return true;
}

void IGraphicsLice::PromptForValue(IControl*, IParameter*) {}

void IGraphicsLice::HostFolder(DynString& folder)
{
  folder.Set("");
}

void IGraphicsLice::PluginFolder(DynString& folder)
{
  folder.Set("");
}

void IGraphicsLice::AskForFile(DynString& path, FileAction, const char*, const char*)
{
  path.Set("");
}

bool IGraphicsLice::AskForColour(IColourARGB&, const char*)
{
  return false;
}

bool IGraphicsLice::OpenWebPage(const char*, const char*, const char*, const char*)
{
  return false;
}

void* IGraphicsLice::OpenEditorWindow(void*)
{
  return nullptr;
}

void IGraphicsLice::CloseEditorWindow() {}

void* IGraphicsLice::WindowHandle()
{
  return nullptr;
}

bool IGraphicsLice::HasWindowLayer() const
{
  return false;
}

KitBlend IGraphicsLice::KitBlendFor(const IBlendSpec& blend)
{
  switch (blend.kind)
  {
    case BlendReplace: return KitBlend{blend.weight, CombineCopy, false};
    case BlendAdditive: return KitBlend{blend.weight, CombineAdd, true};
    case BlendDodge: return KitBlend{blend.weight, CombineDodge, true};
    default: return KitBlend{blend.weight, CombineCopy, true};
  }
}

KitBitmap IGraphicsLice::Target() const
{
  return backBuffer ? backBuffer->View() : KitBitmap{};
}

// Without memory for them the editor stays without a back buffer, which
// HasBackBuffer tells; nothing throws into the plug-in's construction.
void IGraphicsLice::CreateBackBuffer()
{
  backBuffer.reset(new (std::nothrow) SystemBitmap());
  if (backBuffer && !backBuffer->Resize(Width(), Height())) backBuffer.reset();
  scratch.reset(new (std::nothrow) KitMemoryBitmap());
}

bool IGraphicsLice::HasBackBuffer() const
{
  return backBuffer && scratch;
}

void IGraphicsLice::ApplyContentScale(int, int)
{
  if (backBuffer) backBuffer->Resize(Width(), Height());
}

bool IGraphicsLice::BlitBitmap(const IBitmapStrip& strip, const IRect& dest, int srcX, int srcY,
                               const IBlendSpec& blend)
{
  const IRect r = dest.Intersect(RedrawRect());
  if (r.IsEmpty()) return true;
  if (ContentScale() != 1.0)
  {
    BlitAtScale(strip, dest, r, srcX, srcY, blend);
    return true;
  }
  if (!Decoded(strip.bitmap)) return true;
  const int left = srcX + r.L - dest.L;
  const int top = srcY + r.T - dest.T;
  const KitRect source{left, top, left + (r.R - r.L), top + (r.B - r.T)};
  KitBlit(Target(), strip.bitmap->View(), r.L, r.T, source, KitBlendFor(blend));
  return true;
}

void IGraphicsLice::BlitAtScale(const IBitmapStrip& strip, const IRect& dest, const IRect& clipped,
                                int srcX, int srcY, const IBlendSpec& blend)
{
  const bool hiRes = strip.hiRes && Decoded(strip.hiRes);
  KitMemoryBitmap* source = hiRes ? strip.hiRes : strip.bitmap;
  if (!hiRes && !Decoded(source)) return;
  const int factor = hiRes ? 2 : 1;
  const KitBitmap target = Target();
  const IRect whole = ToWindow(dest);
  const IRect part = ToWindow(clipped);
  const KitRect visible = target.Clip(KitRect{part.L, part.T, part.R, part.B});
  if (visible.IsEmpty()) return;
  if (ContentScale() == factor)
  {
    // Pixel for pixel from the twin.
    const int left = srcX * factor + visible.left - whole.L;
    const int top = srcY * factor + visible.top - whole.T;
    const KitRect from{left, top, left + visible.right - visible.left,
                       top + visible.bottom - visible.top};
    KitBlit(target, source->View(), visible.left, visible.top, from, KitBlendFor(blend));
    return;
  }
  const KitBitmap window{target.Row(visible.top) + visible.left, visible.right - visible.left,
                         visible.bottom - visible.top, target.span};
  const KitRect to{whole.L - visible.left, whole.T - visible.top, whole.R - visible.left,
                   whole.B - visible.top};
  const KitRectF from{float(srcX * factor), float(srcY * factor),
                      float((srcX + dest.Width()) * factor),
                      float((srcY + dest.Height()) * factor)};
  KitBlitScaled(window, source->View(), to, from, KitBlendFor(blend));
}

bool IGraphicsLice::BlitRotated(const IBitmapStrip& strip, int centreX, int centreY, double angle,
                                int yOffset, const IBlendSpec& blend)
{
  if (!Decoded(strip.bitmap)) return true;
  const int left = centreX - strip.width / 2;
  const int top = centreY - strip.height / 2;
  const KitRect dest{left, top, left + strip.width, top + strip.height};
  const KitRectF source{0.0f, 0.0f, float(strip.width), float(strip.height)};
  KitBlitRotated(Target(), strip.bitmap->View(), dest, source, static_cast<float>(angle), false,
                 KitBlendFor(blend), 0.0f, static_cast<float>(yOffset));
  return true;
}

bool IGraphicsLice::BlitRotatedMasked(const IBitmapStrip& base, const IBitmapStrip& mask,
                                      const IBitmapStrip& top, int x, int y, double angleDegrees,
                                      const IBlendSpec& blend)
{
  if (!scratch || !Decoded(base.bitmap) || !Decoded(mask.bitmap) || !Decoded(top.bitmap))
    return true;
  const float angle = static_cast<float>(angleDegrees * kRadiansPerDegree);
  const int w = base.width;
  const int h = base.height;
  if (!KitCopyBitmap(*scratch, base.bitmap->View())) return true;
  const KitBitmap work = scratch->View();
  KitClearMasked(work, KitRect{0, 0, w, h}, 0x00FFFFFFu, 0);
  const float offsetX = (w % 2) ? -0.5f : 0.0f;
  const KitRect whole{0, 0, w, h};
  const KitRectF source{0.0f, 0.0f, float(w), float(h)};
  KitBlitRotated(work, mask.bitmap->View(), whole, source, angle, true,
                 KitBlend{1.0f, CombineAdd, true}, offsetX, 0.0f);
  KitBlitRotated(work, top.bitmap->View(), whole, source, angle, true,
                 KitBlend{1.0f, CombineCopy, true}, offsetX, 0.0f);
  const IRect r = IRect{x, y, x + w, y + h}.Intersect(RedrawRect());
  if (r.IsEmpty()) return true;
  KitBlit(Target(), work, r.L, r.T, KitRect{r.L - x, r.T - y, r.R - x, r.B - y},
          KitBlendFor(blend));
  return true;
}

bool IGraphicsLice::PlotPoint(const IColourARGB& colour, float x, float y, const IBlendSpec& blend)
{
  x = Scaled(x);
  y = Scaled(y);
  KitPutPixel(Target(), static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f), colour.Pack(),
              KitBlendFor(blend));
  return true;
}

bool IGraphicsLice::WritePixel(const IColourARGB& colour, int x, int y)
{
  const KitBitmap target = Target();
  if (target.Contains(x, y)) target.Row(y)[x] = colour.Pack();
  return true;
}

bool IGraphicsLice::StrokeLine(const IColourARGB& colour, float x1, float y1, float x2, float y2,
                               const IBlendSpec& blend, bool antialias)
{
  KitDrawLine(Target(), static_cast<int>(Scaled(x1)), static_cast<int>(Scaled(y1)),
              static_cast<int>(Scaled(x2)), static_cast<int>(Scaled(y2)), colour.Pack(),
              KitBlendFor(blend), antialias);
  return true;
}

bool IGraphicsLice::StrokeArc(const IColourARGB& colour, float centreX, float centreY, float radius,
                              float startAngle, float endAngle, const IBlendSpec& blend,
                              bool antialias)
{
  KitDrawArc(Target(), Scaled(centreX), Scaled(centreY), Scaled(radius), startAngle, endAngle,
             colour.Pack(), KitBlendFor(blend), antialias);
  return true;
}

bool IGraphicsLice::StrokeCircle(const IColourARGB& colour, float centreX, float centreY,
                                 float radius, const IBlendSpec& blend, bool antialias)
{
  KitDrawCircle(Target(), Scaled(centreX), Scaled(centreY), Scaled(radius), colour.Pack(),
                KitBlendFor(blend), antialias);
  return true;
}

bool IGraphicsLice::FillRectangle(const IColourARGB& colour, const IRect& rect,
                                  const IBlendSpec& blend)
{
  KitFillRect(Target(), ToKit(ToWindow(rect)), colour.Pack(), KitBlendFor(blend));
  return true;
}

IColourARGB IGraphicsLice::ReadPixel(int x, int y)
{
  return IColourARGB::FromPixel(KitGetPixel(Target(), x, y));
}

uint32_t* IGraphicsLice::BackBufferPixels()
{
  return Target().pixels;
}

// Only the header is read here: the pixels are decoded when an editor first
// needs them, so constructing a plug-in costs no decoding.
IBitmapStrip IGraphicsLice::LoadStrip(int resourceID, const char* name, int frameCount)
{
  KitSize size;
  KitMemoryBitmap* bitmap = BitmapCache::Find(resourceID, &size);
  if (!bitmap)
  {
    // Read outside the cache's lock: two first loads may both add an entry,
    // and later lookups take the earlier one.
    RequireResourceFound(ReadResourceBitmapSize(resourceID, name, size), resourceID, name);
    bitmap = BitmapCache::AddUndecoded(resourceID, name, size);
    // No memory for the entry: a strip without a bitmap, which draws nothing.
    if (!bitmap) return IBitmapStrip{nullptr, 0, 0, frameCount};
  }
  IBitmapStrip strip{bitmap, size.width, size.height, frameCount};
  strip.hiRes = LoadHiRes(resourceID, name, size);
  return strip;
}

// Only its header is read: a panel drawn at its own size never decodes it.
KitMemoryBitmap* IGraphicsLice::LoadHiRes(int resourceID, const char* name, const KitSize& size)
{
  const int id = resourceID + kHiResOffset;
  KitSize twinSize;
  if (KitMemoryBitmap* found = BitmapCache::Find(id, &twinSize)) return found;
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  char twinName[256];
  if (!dot || std::snprintf(twinName, sizeof twinName, "%.*s@2x%s", int(dot - name), name, dot) >=
                  int(sizeof twinName))
    return nullptr;
  if (!ReadResourceBitmapSize(id, twinName, twinSize)) return nullptr;
  if (twinSize.width != 2 * size.width || twinSize.height != 2 * size.height) return nullptr;
  return BitmapCache::AddUndecoded(id, twinName, twinSize, true);
}

std::unique_ptr<KitMemoryBitmap>
IGraphicsLice::DecodeResourceBitmap(int resourceID, const char* name, bool& outOfMemory)
{
  return DecodeModuleBitmap(moduleHandle, resourceID, name, &outOfMemory);
}

bool IGraphicsLice::ReadResourceBitmapSize(int resourceID, const char* name, KitSize& imageSize)
{
  return ReadModuleBitmapSize(moduleHandle, resourceID, name, imageSize);
}

bool IGraphicsLice::Decoded(KitMemoryBitmap* bitmap)
{
  int resourceID = 0;
  const char* name = nullptr;
  if (!bitmap) return false;
  if (!BitmapCache::Undecoded(bitmap, resourceID, name)) return true;
  // Decoded outside the cache's lock: two editors may both decode, and the
  // first to finish fills the bitmap.
  bool outOfMemory = false;
  std::unique_ptr<KitMemoryBitmap> pixels = DecodeResourceBitmap(resourceID, name, outOfMemory);
  if (!pixels && outOfMemory) return false;
  RequireResourceFound(pixels != nullptr, resourceID, name);
  BitmapCache::Fill(bitmap, std::move(*pixels));
  return true;
}

bool IGraphicsLice::DecodeLoadedBitmaps()
{
  // At its own size the panel needs none of the twins.
  while (KitMemoryBitmap* waiting = BitmapCache::FirstUndecoded(ContentScale() != 1.0))
    if (!Decoded(waiting)) return false;
  return true;
}

IBitmapStrip IGraphicsLice::ScaleStrip(const IBitmapStrip& strip, int newWidth, int newHeight)
{
  auto scaled = std::make_unique<KitMemoryBitmap>(newWidth, newHeight);
  if (Decoded(strip.bitmap))
  {
    const KitRectF source{0.0f, 0.0f, float(strip.width), float(strip.height)};
    KitBlitScaled(scaled->View(), strip.bitmap->View(), KitRect{0, 0, newWidth, newHeight}, source,
                  KitBlend{1.0f, CombineCopy, false});
  }
  const IBitmapStrip result{scaled.release(), newWidth, newHeight, strip.frameCount};
  KeepBitmap(result);
  return result;
}

IBitmapStrip IGraphicsLice::CropStrip(const IBitmapStrip& strip, const IRect& rect)
{
  const int w = rect.R - rect.L;
  const int h = rect.B - rect.T;
  auto cropped = std::make_unique<KitMemoryBitmap>(w, h);
  if (Decoded(strip.bitmap))
    KitBlit(cropped->View(), strip.bitmap->View(), 0, 0, ToKit(rect),
            KitBlend{1.0f, CombineCopy, false});
  const IBitmapStrip result{cropped.release(), w, h, strip.frameCount};
  KeepBitmap(result);
  return result;
}

void IGraphicsLice::PaintVerticalSpan(const IColourARGB& colour, int x, int y1, int y2)
{
  const KitBitmap target = Target();
  if (!SpanFits(target)) return;
  // Clamped, not clipped: a span left of the editor lands in column 0.
  x = std::clamp(x, 0, std::min(Width(), target.width) - 1);
  y1 = std::clamp(y1, 0, std::min(Height(), target.height) - 1);
  y2 = std::clamp(y2, 0, std::min(Height(), target.height) - 1);
  const uint32_t word = colour.Pack();
  for (int y = y1; y <= y2; ++y) target.Row(y)[x] = word;
}

void IGraphicsLice::PaintHorizontalSpan(const IColourARGB& colour, int y, int x1, int x2)
{
  const KitBitmap target = Target();
  if (!SpanFits(target)) return;
  y = std::clamp(y, 0, std::min(Height(), target.height) - 1);
  x1 = std::clamp(x1, 0, std::min(Width(), target.width) - 1);
  x2 = std::clamp(x2, 0, std::min(Width(), target.width) - 1);
  const uint32_t word = colour.Pack();
  for (int x = x1; x <= x2; ++x) target.Row(y)[x] = word;
}

void IGraphicsLice::KeepBitmap(const IBitmapStrip& strip)
{
  BitmapCache::Keep(strip.bitmap);
}

void IGraphicsLice::DropBitmap(const IBitmapStrip& strip)
{
  BitmapCache::Drop(strip.bitmap);
}
