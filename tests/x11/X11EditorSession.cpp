#include "tests/x11/X11EditorSession.h"

#include <chrono>
#include <cstdint>
#include <thread>

X11EditorSession::X11EditorSession(const X11Host& testHost)
  : host(testHost), plug(VstPlugin::Load(kModulePath, error))
{
  if (plug) plug->Open();
}

X11EditorSession::~X11EditorSession()
{
  if (editor) Close();
}

Window X11EditorSession::Open()
{
  editor = 0;
  void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(host.Frame()));
  if (plug->Dispatch(effEditOpen, 0, 0, parent) != 1) return 0;
  editor = host.OnlyChild(host.Frame());
  return editor;
}

void X11EditorSession::Close()
{
  plug->Dispatch(effEditClose);
  editor = 0;
}

void X11EditorSession::IdleFor(int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    plug->Dispatch(effEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
}

void X11EditorSession::Press(unsigned button, int x, int y) const
{
  MoveTo(x, y);
  host.Button(button, true);
}

void X11EditorSession::Click(unsigned button, int x, int y) const
{
  Press(button, x, y);
  Release(button);
}
