#include "vst3/Vst3View.h"

#include "core/ContentScale.h"
#include "core/FloatMode.h"
#include "core/IEditorLink.h"
#include "vst3/Vst3Controller.h"

#include <cstdint>
#include <cstring>

using namespace vst3;

namespace
{

#if defined(_WIN32)
constexpr const char* kPlatformType = kPlatformTypeHWND;
#else
constexpr const char* kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif
constexpr TimerInterval kTickMilliseconds = 33;

} // namespace

// The controller outlives its views: hosts release a view before they
// terminate the controller, and a reference keeps it until then.
Vst3View::Vst3View(Vst3Controller& owner) : controller(owner)
{
  controller.addRef();
}

Vst3View::~Vst3View()
{
  if (open) removed();
  setFrame(nullptr);
  controller.release();
}

tresult Vst3View::queryInterface(const TUID iid, void** obj)
{
  const FloatMode mode;
  FUnknown* found = nullptr;
  if (SameUid(iid, FUnknown::kIid) || SameUid(iid, IPlugView::kIid))
    found = static_cast<IPlugView*>(this);
  else if (SameUid(iid, IPlugViewContentScaleSupport::kIid))
    found = static_cast<IPlugViewContentScaleSupport*>(this);
  else if (SameUid(iid, IEventHandler::kIid))
    found = static_cast<IEventHandler*>(this);
  else if (SameUid(iid, ITimerHandler::kIid))
    found = static_cast<ITimerHandler*>(this);
  return AnswerQuery(found, obj);
}

IEditorLink* Vst3View::Editor() const
{
  return controller.Plug() ? controller.Plug()->Editor() : nullptr;
}

tresult Vst3View::isPlatformTypeSupported(FIDString type)
{
  const FloatMode mode;
  return type && std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult Vst3View::attached(void* parent, FIDString type)
{
  const FloatMode mode;
  IEditorLink* editor = Editor();
  if (!editor || !parent || isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
  if (open) return kResultFalse;
  {
    PlugMutex::Guard lock(controller.Plug()->Mutex());
    if (!editor->OpenEditorWindow(parent)) return kResultFalse;
    controller.Plug()->OnEditorOpen();
  }
  open = true;
  RegisterWithRunLoop();
  return kResultOk;
}

tresult Vst3View::removed()
{
  const FloatMode mode;
  if (!open) return kResultFalse;
  UnregisterFromRunLoop();
  open = false;
  if (IEditorLink* editor = Editor())
  {
    PlugMutex::Guard lock(controller.Plug()->Mutex());
    controller.Plug()->OnEditorClose();
    editor->CloseEditorWindow();
  }
  return kResultOk;
}

// Only where the host offers a run loop: on Windows the window keeps its
// own timer.
void Vst3View::RegisterWithRunLoop()
{
  if (!frame ||
      frame->queryInterface(IRunLoop::kIid.bytes, reinterpret_cast<void**>(&runLoop)) != kResultOk)
  {
    runLoop = nullptr;
    return;
  }
  const int fd = Editor()->EventFileDescriptor();
  eventsRegistered =
      fd >= 0 && runLoop->registerEventHandler(static_cast<IEventHandler*>(this), fd) == kResultOk;
  runLoop->registerTimer(static_cast<ITimerHandler*>(this), kTickMilliseconds);
}

void Vst3View::UnregisterFromRunLoop()
{
  if (!runLoop) return;
  if (eventsRegistered) runLoop->unregisterEventHandler(static_cast<IEventHandler*>(this));
  eventsRegistered = false;
  runLoop->unregisterTimer(static_cast<ITimerHandler*>(this));
  runLoop->release();
  runLoop = nullptr;
}

// A controller terminated under an open view has taken its editor along.
void Vst3View::onFDIsSet(FileDescriptor)
{
  const FloatMode mode;
  IEditorLink* editor = Editor();
  if (open && editor) editor->PumpEvents();
}

// A layer without a descriptor takes its events and counts its ticks in
// Idle, as the VST 2.4 host's idle call drives it.
void Vst3View::onTimer()
{
  const FloatMode mode;
  IEditorLink* editor = Editor();
  if (!open || !editor) return;
  if (eventsRegistered)
  {
    editor->PumpEvents();
    editor->Tick();
  }
  else
  {
    editor->Idle();
  }
}

tresult Vst3View::getSize(ViewRect* size)
{
  const FloatMode mode;
  IEditorLink* editor = Editor();
  if (!size || !editor) return kInvalidArgument;
  *size = {0, 0, editor->Width(), editor->Height()};
  return kResultOk;
}

tresult Vst3View::setContentScaleFactor(float factor)
{
  const FloatMode mode;
  IEditorLink* editor = Editor();
  const double scale = NearestContentScale(factor);
  if (!editor || scale == 0.0) return kResultFalse;
  ViewRect size{0, 0, editor->Width(), editor->Height()};
  {
    PlugMutex::Guard lock(controller.Plug()->Mutex());
    if (!editor->SetContentScale(scale)) return kResultFalse;
  }
  if (frame && (size.right != editor->Width() || size.bottom != editor->Height()))
  {
    size.right = editor->Width();
    size.bottom = editor->Height();
    frame->resizeView(static_cast<IPlugView*>(this), &size);
  }
  return kResultOk;
}

tresult Vst3View::onSize(ViewRect* newSize)
{
  const FloatMode mode;
  return newSize ? kResultOk : kInvalidArgument;
}

tresult Vst3View::setFrame(IPlugFrame* newFrame)
{
  const FloatMode mode;
  KeepReference(frame, newFrame);
  return kResultOk;
}

tresult Vst3View::checkSizeConstraint(ViewRect* rect)
{
  const FloatMode mode;
  IEditorLink* editor = Editor();
  if (!rect || !editor) return kInvalidArgument;
  rect->right = rect->left + editor->Width();
  rect->bottom = rect->top + editor->Height();
  return kResultTrue;
}
