#pragma once

#include "vst3/Vst3Interface.h"
#include "vst3/Vst3RefCount.h"

class Vst3Controller;

// The editor's panel in a host's window: a child of the host's HWND on
// Windows, of its X11 window on Linux, where the host's run loop drives it
// (the connection's events when the editor offers a descriptor, and the
// redraw timer). Keys the host passes on reach the editor's value entry. A
// host's content scale sizes it; without one the editor takes its screen's.
class Vst3View final : public vst3::IPlugView,
                       public vst3::IPlugViewContentScaleSupport,
                       public vst3::IEventHandler,
                       public vst3::ITimerHandler,
                       public Vst3RefCount<Vst3View>
{
public:
  explicit Vst3View(Vst3Controller& owner);
  ~Vst3View();

  // FUnknown
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  // IPlugView
  vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult attached(void* parent, vst3::FIDString type) override;
  vst3::tresult removed() override;
  vst3::tresult onWheel(float) override { return vst3::kResultFalse; }
  vst3::tresult onKeyDown(vst3::char16, vst3::int16, vst3::int16) override
  {
    return vst3::kResultFalse;
  }
  vst3::tresult onKeyUp(vst3::char16, vst3::int16, vst3::int16) override
  {
    return vst3::kResultFalse;
  }
  vst3::tresult getSize(vst3::ViewRect* size) override;
  vst3::tresult onSize(vst3::ViewRect* newSize) override;
  vst3::tresult onFocus(vst3::TBool) override { return vst3::kResultOk; }
  vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult canResize() override { return vst3::kResultFalse; }
  vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

  // IPlugViewContentScaleSupport: the nearest of the panel's scales; the
  // host is asked for the new size.
  vst3::tresult setContentScaleFactor(float factor) override;

  // IEventHandler: the editor's connection has events.
  void onFDIsSet(vst3::FileDescriptor fd) override;
  // ITimerHandler: the 33 ms redraw tick.
  void onTimer() override;

private:
  class IEditorLink* Editor() const;
  void RegisterWithRunLoop();
  void UnregisterFromRunLoop();

  Vst3Controller& controller;
  vst3::IPlugFrame* frame = nullptr;
  vst3::IRunLoop* runLoop = nullptr;
  bool open = false;
  bool eventsRegistered = false;
};
