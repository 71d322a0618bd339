#include "plug/EqEditorLayout.h"

#include "editor/IGraphicsLice.h"
#include "editor/IKnobMultiControl.h"
#include "editor/ISwitchControl.h"
#include "editor/PlatformGraphics.h"
#include "plug/EqParameterTable.h"
#include "plug/IDetentKnob.h"
#include "vst/ModuleHandle.h"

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
constexpr int kKnobFrames = 271;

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

} // namespace

IEditorLink* BuildEqEditor(IPlugBase& plugin)
{
  IGraphicsLice* graphics =
      CreatePlatformGraphics(plugin, kEditorWidth, kEditorHeight, kEditorFrameRate, ModuleHandle());
  graphics->SetBackground(kBackgroundID, "OEQ-back.png");
  const IBitmapStrip steppedKnob =
      graphics->LoadStrip(kSteppedKnobID, "271-frame-stack-fixed-again.png", kKnobFrames);
  const IBitmapStrip levelKnob = graphics->LoadStrip(kLevelKnobID, "smallknob.png", kKnobFrames);
  const IBitmapStrip oversampleSwitch = graphics->LoadStrip(kSwitchID, "OEQ-OS.png", 2);

  for (const KnobPlace& k : kLevelKnobs)
    graphics->AddControl(new IKnobMultiControl(&plugin, k.x, k.y, k.param, levelKnob));
  // A stepped knob has one position per value of its parameter.
  for (const KnobPlace& k : kSteppedKnobs)
  {
    const int positions = kEqParameters[k.param].stepCount;
    graphics->AddControl(new IDetentKnob(&plugin, k.x, k.y, k.param, positions, steppedKnob));
  }
  const KnobPlace& s = kOversampleSwitch;
  graphics->AddControl(new ISwitchControl(&plugin, s.x, s.y, s.param, oversampleSwitch));
  return graphics;
}
