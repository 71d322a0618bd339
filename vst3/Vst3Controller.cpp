#include "vst3/Vst3Controller.h"

#include "core/FloatMode.h"
#include "editor/EntryText.h"
#include "plug/FormatBase.h"
#include "vst3/ProgramParameter.h"
#include "vst3/StreamChunk.h"
#include "vst3/Vst3Text.h"
#include "vst3/Vst3View.h"

#include <cstring>

using namespace vst3;

namespace
{

constexpr size_t kString128Units = 128;

int32 StepCountOf(const IParameter& param)
{
  if (param.GetKind() == IParameter::KindContinuous) return 0;
  return static_cast<int32>((param.Max() - param.Min()) / param.Step() + 0.5);
}

// Hosts' values outside 0..1 are taken as the plug-in core takes them.
double Limited(double normalized)
{
  return normalized > 0.0 ? (normalized < 1.0 ? normalized : 1.0) : 0.0;
}

} // namespace

Vst3Controller::Vst3Controller() = default;

Vst3Controller::~Vst3Controller()
{
  terminate();
}

tresult Vst3Controller::queryInterface(const TUID iid, void** obj)
{
  const FloatMode mode;
  FUnknown* found = nullptr;
  if (SameUid(iid, FUnknown::kIid) || SameUid(iid, IPluginBase::kIid) ||
      SameUid(iid, IEditController::kIid))
    found = static_cast<IEditController*>(this);
  else if (SameUid(iid, IUnitInfo::kIid))
    found = static_cast<IUnitInfo*>(this);
  else if (SameUid(iid, IConnectionPoint::kIid))
    found = static_cast<IConnectionPoint*>(this);
  return AnswerQuery(found, obj);
}

tresult Vst3Controller::initialize(FUnknown*)
{
  const FloatMode mode;
  if (plug) return kResultFalse;
  plug.reset(CreatePlugin(this));
  if (!plug) return kOutOfMemory;
  // The object's values before any change are the table's defaults.
  defaults.clear();
  for (int i = 0; i < plug->ParameterCount(); ++i) defaults.push_back(plug->NormalizedValue(i));
  hostValues.assign(defaults.size(), -1.0);
  editing.assign(defaults.size(), false);
  return kResultOk;
}

tresult Vst3Controller::terminate()
{
  const FloatMode mode;
  peer.Disconnect(nullptr);
  setComponentHandler(nullptr);
  plug.reset();
  return kResultOk;
}

const IParameter* Vst3Controller::ParameterOf(ParamID id) const
{
  if (!plug || id >= static_cast<ParamID>(plug->ParameterCount())) return nullptr;
  return plug->Parameter(static_cast<int>(id));
}

bool Vst3Controller::IsProgramParameter(ParamID id) const
{
  return plug && id == program_parameter::kId;
}

tresult Vst3Controller::setComponentState(IBStream* state)
{
  const FloatMode mode;
  if (!plug) return kNotInitialized;
  IStateChunk chunk;
  const int bytes = kStateChunkHeaderSize + 8 * plug->ParameterCount();
  if (!ReadChunkFromStream(state, bytes, chunk) || !plug->LoadStateChunk(chunk))
    return kResultFalse;
  return kResultOk;
}

int32 Vst3Controller::getParameterCount()
{
  const FloatMode mode;
  return plug ? plug->ParameterCount() + 1 : 0;
}

tresult Vst3Controller::getParameterInfo(int32 paramIndex, ParameterInfo* info)
{
  const FloatMode mode;
  if (!plug || !info || paramIndex < 0 || paramIndex > plug->ParameterCount())
    return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  if (paramIndex == plug->ParameterCount())
  {
    FillProgramParameterInfo(*info);
    return kResultOk;
  }
  const IParameter& param = *plug->Parameter(paramIndex);
  info->id = static_cast<ParamID>(paramIndex);
  CopyToUtf16(info->title, kString128Units, param.Name());
  CopyToUtf16(info->shortTitle, kString128Units, param.Name());
  CopyToUtf16(info->units, kString128Units, param.Label());
  info->stepCount = StepCountOf(param);
  info->defaultNormalizedValue = defaults[paramIndex];
  info->unitId = kRootUnitId;
  info->flags = kCanAutomate;
  return kResultOk;
}

void Vst3Controller::FillProgramParameterInfo(ParameterInfo& info) const
{
  info.id = program_parameter::kId;
  CopyToUtf16(info.title, kString128Units, "Program");
  CopyToUtf16(info.shortTitle, kString128Units, "Program");
  info.stepCount = plug->PresetCount() - 1;
  info.defaultNormalizedValue = 0.0;
  info.unitId = kRootUnitId;
  info.flags = kIsProgramChange | kIsList;
}

tresult Vst3Controller::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                              String128 string)
{
  const FloatMode mode;
  if (!string) return kInvalidArgument;
  if (IsProgramParameter(id))
  {
    const int program = program_parameter::ProgramAt(valueNormalized, plug->PresetCount());
    CopyToUtf16(string, kString128Units, plug->PresetName(program));
    return kResultOk;
  }
  const IParameter* param = ParameterOf(id);
  if (!param) return kInvalidArgument;
  // The text of the value the host's normalised value would store, as the
  // VST 2.4 build shows it after setParameter.
  char text[IParameter::kTextSize];
  param->FormatDisplay(param->ValueForNormalized(Limited(valueNormalized)), false, text,
                       sizeof text);
  CopyToUtf16(string, kString128Units, text);
  return kResultOk;
}

tresult Vst3Controller::getParamValueByString(ParamID id, TChar* string,
                                              ParamValue* valueNormalized)
{
  const FloatMode mode;
  if (!string || !valueNormalized) return kInvalidArgument;
  char text[kString128Units];
  Utf16ToAscii(string, text, sizeof text);
  if (IsProgramParameter(id))
  {
    for (int p = 0; p < plug->PresetCount(); ++p)
      if (!std::strcmp(plug->PresetName(p), text))
      {
        *valueNormalized = program_parameter::NormalizedOf(p, plug->PresetCount());
        return kResultOk;
      }
    return kResultFalse;
  }
  const IParameter* param = ParameterOf(id);
  if (!param) return kInvalidArgument;
  // The value entry field's rules.
  *valueNormalized = param->ToNormalized(EntryTextValue(*param, text));
  return kResultOk;
}

ParamValue Vst3Controller::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
  const FloatMode mode;
  if (IsProgramParameter(id))
    return program_parameter::ProgramAt(valueNormalized, plug->PresetCount());
  const IParameter* param = ParameterOf(id);
  return param ? param->ValueForNormalized(Limited(valueNormalized)) : valueNormalized;
}

ParamValue Vst3Controller::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
  const FloatMode mode;
  if (IsProgramParameter(id))
  {
    const int count = plug->PresetCount();
    const int program =
        plainValue > 0.0 ? (plainValue < count ? static_cast<int>(plainValue) : count - 1) : 0;
    return program_parameter::NormalizedOf(program, count);
  }
  const IParameter* param = ParameterOf(id);
  return param ? param->ToNormalized(plainValue) : plainValue;
}

ParamValue Vst3Controller::getParamNormalized(ParamID id)
{
  const FloatMode mode;
  if (IsProgramParameter(id))
    return program_parameter::NormalizedOf(plug->CurrentPresetIndex(), plug->PresetCount());
  return ParameterOf(id) ? plug->NormalizedValue(static_cast<int>(id)) : 0.0;
}

tresult Vst3Controller::setParamNormalized(ParamID id, ParamValue value)
{
  const FloatMode mode;
  if (IsProgramParameter(id))
  {
    SelectProgram(value);
    return kResultOk;
  }
  if (!ParameterOf(id)) return kInvalidArgument;
  // Never reported back: the host set it.
  hostValues[id] = Limited(value);
  plug->SetParameterFromHost(static_cast<int>(id), value);
  return kResultOk;
}

// The processor selects the same program from the host's queue; the host
// then reads every value again.
void Vst3Controller::SelectProgram(double normalized)
{
  const int program = program_parameter::ProgramAt(normalized, plug->PresetCount());
  if (program == plug->CurrentPresetIndex()) return;
  plug->SelectProgram(program);
  if (handler) handler->restartComponent(kParamValuesChanged);
}

tresult Vst3Controller::setComponentHandler(IComponentHandler* newHandler)
{
  const FloatMode mode;
  KeepReference(handler, newHandler);
  return kResultOk;
}

IPlugView* Vst3Controller::createView(FIDString name)
{
  const FloatMode mode;
  if (!plug || !name || std::strcmp(name, kEditorViewType) != 0) return nullptr;
  if (!plug->Editor() || !plug->Editor()->HasWindowLayer()) return nullptr;
  return new (std::nothrow) Vst3View(*this);
}

tresult Vst3Controller::getUnitInfo(int32 unitIndex, UnitInfo* info)
{
  const FloatMode mode;
  if (!info || unitIndex != 0) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  info->id = kRootUnitId;
  info->parentUnitId = kNoParentUnitId;
  CopyToUtf16(info->name, kString128Units, "Root");
  info->programListId = program_parameter::kListId;
  return kResultOk;
}

tresult Vst3Controller::getProgramListInfo(int32 listIndex, ProgramListInfo* info)
{
  const FloatMode mode;
  if (!plug || !info || listIndex != 0) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  info->id = program_parameter::kListId;
  CopyToUtf16(info->name, kString128Units, "Presets");
  info->programCount = plug->PresetCount();
  return kResultOk;
}

tresult Vst3Controller::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
  const FloatMode mode;
  if (!plug || !name || listId != program_parameter::kListId || programIndex < 0 ||
      programIndex >= plug->PresetCount())
    return kInvalidArgument;
  CopyToUtf16(name, kString128Units, plug->PresetName(programIndex));
  return kResultOk;
}

tresult Vst3Controller::selectUnit(UnitID unitId)
{
  const FloatMode mode;
  return unitId == kRootUnitId ? kResultOk : kInvalidArgument;
}

tresult Vst3Controller::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID* unitId)
{
  const FloatMode mode;
  if (!unitId) return kInvalidArgument;
  *unitId = kRootUnitId;
  return kResultOk;
}

void Vst3Controller::BeginEdit(int paramIndex)
{
  editing[paramIndex] = true;
  if (handler) handler->beginEdit(static_cast<ParamID>(paramIndex));
}

void Vst3Controller::PerformEdit(int paramIndex, double normalizedValue)
{
  if (!handler) return;
  const ParamID id = static_cast<ParamID>(paramIndex);
  if (editing[paramIndex])
  {
    handler->performEdit(id, normalizedValue);
    return;
  }
  if (normalizedValue == hostValues[paramIndex]) return;
  handler->beginEdit(id);
  handler->performEdit(id, normalizedValue);
  handler->endEdit(id);
}

void Vst3Controller::EndEdit(int paramIndex)
{
  editing[paramIndex] = false;
  if (handler) handler->endEdit(static_cast<ParamID>(paramIndex));
}
