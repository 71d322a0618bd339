#include "host/Vst3PlugFrame.h"

using namespace vst3;

tresult Vst3PlugFrame::queryInterface(const TUID iid, void** obj)
{
  if (obj && runLoop && SameUid(iid, IRunLoop::kIid))
  {
    *obj = runLoop;
    runLoop->addRef();
    return kResultOk;
  }
  return AnswerHostQuery<IPlugFrame>(this, iid, obj);
}

tresult Vst3PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
  if (!view || !newSize) return kInvalidArgument;
  ++resizeCount;
  lastSize = *newSize;
  return view->onSize(newSize);
}
