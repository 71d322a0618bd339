#include "plug/EqEditorLayout.h"

#include "core/IPlugBase.h"
#include "core/ModuleHandle.h"
#include "editor/IBitmapControl.h"
#include "editor/IGraphicsLice.h"
#include "editor/IKnobMultiControl.h"
#include "editor/ISwitchControl.h"
#include "editor/PlatformGraphics.h"
#include "plug/EqParameterTable.h"
#include "plug/IDetentKnob.h"

#include <memory>
#include <new>

namespace
{

// The panel and its bitmap resources.
constexpr int kEditorWidth = 664;
constexpr int kEditorHeight = 215;
constexpr int kEditorFrameRate = 30;
constexpr int kBackgroundID = 101;
constexpr int kSwitchID = 102;
constexpr int kSteppedKnobID = 103;
constexpr int kLevelKnobID = 104;
constexpr int kReadoutFontID = 111;
constexpr int kKnobFrames = 271;
constexpr int kControlCount = 11;

struct KnobPlace
{
  EqParam param;
  int x, y;
};

const KnobPlace kLevelKnobs[] = {
    {ParamGain, 53, 92},        {ParamLowShelfLevel, 270, 139}, {ParamMid1Level, 376, 139},
    {ParamMid2Level, 482, 139}, {ParamHighShelfLevel, 581, 80},
};

const KnobPlace kSteppedKnobs[] = {
    {ParamHpf, 158, 50},
    {ParamLowShelfFreq, 261, 29},
    {ParamMid1Freq, 367, 29},
    {ParamMid2Freq, 471, 29},
};

constexpr KnobPlace kOversampleSwitch = {ParamOversample, 173, 157};

// The background stands first, bound to no parameter.
bool BackgroundLoaded(const IGraphicsLice& graphics)
{
  const auto* background = dynamic_cast<const IBitmapControl*>(graphics.Control(0));
  return background && background->ParamIndex() < 0 && background->Strip().bitmap;
}

} // namespace

namespace
{

IGraphicsLice* BuildEqEditor(IPlugBase& plugin)
{
  std::unique_ptr<IGraphicsLice> graphics(CreatePlatformGraphics(
      plugin, kEditorWidth, kEditorHeight, kEditorFrameRate, ModuleHandle()));
  if (!graphics) return nullptr;
  graphics->SetBackground(kBackgroundID, "OEQ-back.png");
  const IBitmapStrip steppedKnob =
      graphics->LoadStrip(kSteppedKnobID, "271-frame-stack-fixed-again.png", kKnobFrames);
  const IBitmapStrip levelKnob = graphics->LoadStrip(kLevelKnobID, "smallknob.png", kKnobFrames);
  const IBitmapStrip oversampleSwitch = graphics->LoadStrip(kSwitchID, "OEQ-OS.png", 2);
  graphics->SetReadoutFont(kReadoutFontID, "readout-font.png");

  for (const KnobPlace& k : kLevelKnobs)
    graphics->AddControl(new (std::nothrow)
                             IKnobMultiControl(&plugin, k.x, k.y, k.param, levelKnob));
  // A stepped knob has one position per value of its parameter.
  for (const KnobPlace& k : kSteppedKnobs)
  {
    const int positions = kEqParameters[k.param].stepCount;
    graphics->AddControl(new (std::nothrow)
                             IDetentKnob(&plugin, k.x, k.y, k.param, positions, steppedKnob));
  }
  const KnobPlace& s = kOversampleSwitch;
  graphics->AddControl(new (std::nothrow)
                           ISwitchControl(&plugin, s.x, s.y, s.param, oversampleSwitch));
  // The background and ten controls, each with its bitmap.
  const bool whole = graphics->ControlCount() == kControlCount && steppedKnob.bitmap &&
                     levelKnob.bitmap && oversampleSwitch.bitmap &&
                     graphics->Readout().HasGlyphs() && BackgroundLoaded(*graphics);
  return whole ? graphics.release() : nullptr;
}

} // namespace

bool AttachEqEditor(IPlugBase& plugin)
{
  IGraphicsLice* graphics = BuildEqEditor(plugin);
  plugin.AttachEditor(graphics);
  return graphics && graphics->HasBackBuffer();
}
