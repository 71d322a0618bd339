#include "plug/velmarra.h"

#include "core/Numeric.h"
#include "plug/EqEditorLayout.h"
#include "plug/TwoLaneChain.h"
#include "math/CrMath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <new>

namespace
{

// The identity handed to the plug-in core.
constexpr const char* kChannelIO = "1-1 2-2";
constexpr int kPresetCount = 30;
constexpr const char* kEffectName = "Orvel EQ";
constexpr const char* kProductName = "";
constexpr const char* kVendorName = "Tarvossa Audio";
constexpr int32_t kVendorVersion = 0x20000; // 2.0.0
// Four characters each, the first in the top byte, as every format's base
// takes them: '7kq3' and 'Trva'.
constexpr int32_t kUniqueID = 0x376B7133;
constexpr int32_t kVendorCode = 0x54727661;
constexpr int kLatency = 0;
constexpr bool kHandlesMidi = false;
constexpr bool kStoresStateChunks = false;

// The oversampling low-passes sit at 25/46 of the base rate, designed at
// twice that rate, so they never need a redesign.
constexpr double kOversampleCorner = 0.5434782608695652;
constexpr double kHighShelfFreq = 12000.0;
constexpr double kShelfFactor = 0.016666666666666666; // 1/60
constexpr double kPeakFactor = 0.0125;
constexpr double kSineFloor = 0.01;
// The chain's own shorter literal for ln(10)/20.
constexpr double kGainMultiplier = 0.1151292546497;
constexpr int kMaxBaseRate = 0x3FFFFFFF;

// The frequency of a stepped parameter's value, whatever value it holds.
double StepHz(const IParameter& param, const EqParameterRow& row)
{
  int index = param.IntValue();
  if (index < 0) index = 0;
  if (index >= row.stepCount) index = row.stepCount - 1;
  return row.steps[index].hz;
}

} // namespace

// Sine-term amounts of the bands and the output stage; they depend only on
// the design, so one block shares them.
struct velmarra::ChainAmounts
{
  double lowShelf, mid1, mid2, highShelf, output;
};

velmarra::velmarra(HostHandle host)
  : FormatBase(host, ParamCount, kChannelIO, kPresetCount, kEffectName, kProductName, kVendorName,
               kVendorVersion, kUniqueID, kVendorCode, kLatency, kHandlesMidi, kStoresStateChunks)
{
  // Short of a parameter or a channel there is nothing to define: the entry
  // throws the object away.
  if (!IsComplete()) return;
  DefineParameters();
  DefineDefaultPreset();
  DesignInitialFilters();
  if constexpr (kHasEditor)
    if (!AttachEqEditor(*this)) MarkIncomplete();
}

velmarra::~velmarra() = default;

void velmarra::DefineParameters()
{
  // The rows stand in index order; a stepped one gets its texts at once.
  for (const EqParameterRow& row : kEqParameters)
  {
    IParameter* param = Parameter(row.index);
    if (row.kind == IParameter::KindContinuous)
    {
      param->DefineContinuous(row.name, row.defaultValue, row.min, row.max, row.step, row.label);
      continue;
    }
    param->DefineEnumerated(row.name, static_cast<int>(row.defaultValue), row.stepCount);
    for (int v = 0; v < row.stepCount; ++v)
      if (!param->AddDisplayText(v, row.steps[v].text)) MarkIncomplete();
  }
}

// Small enough either way to double: a host may set any rate, even negative.
int velmarra::BaseRate() const
{
  return std::clamp(TruncateToInt(SampleRate()), -kMaxBaseRate, kMaxBaseRate);
}

void velmarra::DesignInitialFilters()
{
  const double fs = SampleRate();
  const int rate = BaseRate();
  struct Design
  {
    EqFilter& filter;
    FilterKind kind;
    int32_t sampleRate;
    double freq;
    double slope; // 0: q is written directly
    double q;
  };
  const Design designs[] = {
      {inFilter, FilterKind::LowPass, 2 * rate, fs * kOversampleCorner, 1.0, 0.0},
      {outFilter, FilterKind::LowPass, 2 * rate, fs * kOversampleCorner, 1.0, 0.0},
      {hpf, FilterKind::HighPass, rate, 1.0, 0.7, 0.0},
      {lowShelf, FilterKind::LowShelf, rate, 35.0, 2.0, 0.0},
      {mid1, FilterKind::Peaking, rate, 360.0, 0.0, 0.5},
      {mid2, FilterKind::Peaking, rate, 3200.0, 0.0, 0.5},
      {highShelf, FilterKind::HighShelf, rate, kHighShelfFreq, 0.4, 0.0},
  };
  for (const Design& d : designs)
  {
    d.filter.kind = d.kind;
    d.filter.sampleRate = d.sampleRate;
    d.filter.freq = d.freq;
    d.filter.gainDb = 0.0;
    if (d.slope > 0.0)
    {
      d.filter.SetSlope(d.slope);
    }
    else
    {
      d.filter.q = d.q;
      d.filter.Compute();
    }
  }
  hpfOn = false;
  gainDb = 0.0;
  gainLinear = 1.0;
  chainBuilt = false;
}

void velmarra::DesignBand(EqFilter& band, EqParam freqParam, EqParam levelParam)
{
  band.freq = StepHz(*Parameter(freqParam), kEqParameters[freqParam]);
  band.Compute();
  band.gainDb = Parameter(levelParam)->Value();
  band.Compute();
}

// Every change redesigns everything from all ten parameters.
void velmarra::OnParameterChanged(int)
{
  DesignFromParameters();
}

// The bands run at the rate the last design gave them; when the host's rate
// has moved since, waiting for a parameter change would leave every band
// off by the ratio of the rates.
void velmarra::OnReset()
{
  PlugMutex::Guard lock(Mutex());
  if (hpf.sampleRate != BandRate()) DesignFromParameters();
}

void velmarra::DesignFromParameters()
{
  PlugMutex::Guard lock(Mutex());
  const EqParameterRow& hpfRow = kEqParameters[ParamHpf];
  hpf.freq = StepHz(*Parameter(ParamHpf), hpfRow);
  hpfOn = hpf.freq != hpfRow.steps[0].hz;
  hpf.Compute();
  DesignBand(lowShelf, ParamLowShelfFreq, ParamLowShelfLevel);
  DesignBand(mid1, ParamMid1Freq, ParamMid1Level);
  DesignBand(mid2, ParamMid2Freq, ParamMid2Level);
  highShelf.gainDb = Parameter(ParamHighShelfLevel)->Value();
  highShelf.Compute();
  gainDb = Parameter(ParamGain)->Value();
  gainLinear = crmath::Exp(gainDb * kGainMultiplier);

  // The oversampling sections are never redesigned.
  const int32_t rate = BandRate();
  for (EqFilter* band : {&hpf, &lowShelf, &mid1, &mid2, &highShelf})
  {
    band->sampleRate = rate;
    band->Compute();
  }
  chainBuilt = false;
}

int32_t velmarra::BandRate() const
{
  return OversamplingOn() ? 2 * BaseRate() : BaseRate();
}

// One switch rule for the passes and the rate, so a stored value between
// Off and On cannot run the bands at the wrong rate.
bool velmarra::OversamplingOn() const
{
  return Parameter(ParamOversample)->Value() >= 0.5;
}

velmarra::ChainAmounts velmarra::Amounts() const
{
  return {lowShelf.gainDb * kShelfFactor, std::fabs(mid1.gainDb * kPeakFactor),
          std::fabs(mid2.gainDb * kPeakFactor), std::fabs(highShelf.gainDb * kShelfFactor),
          std::fabs(gainDb * kShelfFactor) + kSineFloor};
}

bool velmarra::StereoBlock() const
{
  return InputChannelCount() >= 2 && IsInputConnected(1);
}

void velmarra::ProcessBlock(double** inputs, double** outputs, int frames)
{
  const bool stereo = StereoBlock();
  const int passes = OversamplingOn() ? 2 : 1;
  // The designs are those of the last build unless a redesign came since.
  if (!chainBuilt || chain.Stereo() != stereo || chainPasses != passes) BuildChain(stereo, passes);
  chain.Run(inputs, outputs, frames, passes);
}

void velmarra::BuildChain(bool stereo, int passes)
{
  const bool oversample = passes == 2;
  const ChainAmounts amounts = Amounts();
  // The old chain holds the histories; the new one takes them from there.
  chain.Store();
  chain = TwoLaneChain(stereo);
  if (oversample) chain.AddFilter(inFilter);
  if (hpfOn) chain.AddFilter(hpf);
  // A band at 0 dB neither adds the sine term nor filters; its history waits.
  if (lowShelf.gainDb != 0.0) chain.AddBand(lowShelf, amounts.lowShelf);
  if (mid1.gainDb != 0.0) chain.AddBand(mid1, amounts.mid1);
  if (mid2.gainDb != 0.0) chain.AddBand(mid2, amounts.mid2);
  if (highShelf.gainDb != 0.0) chain.AddBand(highShelf, amounts.highShelf);
  chain.SetOutputStage(gainLinear, amounts.output);
  if (oversample) chain.AddFilter(outFilter);
  chainPasses = passes;
  chainBuilt = true;
}

FormatBase* CreatePlugin(FormatBase::HostHandle host)
{
  std::unique_ptr<velmarra> plug(new (std::nothrow) velmarra(host));
  return plug && plug->IsComplete() ? plug.release() : nullptr;
}
