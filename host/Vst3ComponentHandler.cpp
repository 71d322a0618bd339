#include "host/Vst3ComponentHandler.h"

using namespace vst3;

tresult Vst3ComponentHandler::beginEdit(ParamID id)
{
  edits.push_back({Vst3Edit::Begin, id, 0.0});
  return kResultOk;
}

tresult Vst3ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
  edits.push_back({Vst3Edit::Perform, id, valueNormalized});
  pending.emplace_back(id, valueNormalized);
  return kResultOk;
}

tresult Vst3ComponentHandler::endEdit(ParamID id)
{
  edits.push_back({Vst3Edit::End, id, 0.0});
  return kResultOk;
}

tresult Vst3ComponentHandler::restartComponent(int32 flags)
{
  edits.push_back({Vst3Edit::Restart, kNoParamId, static_cast<double>(flags)});
  return kResultOk;
}

std::vector<std::pair<ParamID, double>> Vst3ComponentHandler::TakePending()
{
  std::vector<std::pair<ParamID, double>> taken;
  taken.swap(pending);
  return taken;
}
