#include "tests/x11/RequestRecorder.h"

#include "tests/support/x11/X11Host.h"

#include <chrono>
#include <thread>

RequestRecorder::RequestRecorder(XID clientResource)
  : control(ConnectToDisplay()), data(ConnectToDisplay())
{
  int major = 0;
  int minor = 0;
  if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) return;
  XRecordRange* range = XRecordAllocRange();
  if (!range) return;
  // Every core request, and every request of every extension.
  range->core_requests.first = 1;
  range->core_requests.last = 127;
  range->ext_requests.ext_major.first = 128;
  range->ext_requests.ext_major.last = 255;
  range->ext_requests.ext_minor.first = 0;
  range->ext_requests.ext_minor.last = 0xFFFF;
  XRecordClientSpec client = clientResource;
  context = XRecordCreateContext(control, 0, &client, 1, &range, 1);
  XFree(range);
  XSync(control, False);
  if (context && !XRecordEnableContextAsync(data, context, &RequestRecorder::Intercept,
                                            reinterpret_cast<XPointer>(this)))
    context = 0;
}

RequestRecorder::~RequestRecorder()
{
  if (context)
  {
    XRecordDisableContext(control, context);
    XRecordFreeContext(control, context);
    XSync(control, False);
  }
  if (data) XCloseDisplay(data);
  if (control) XCloseDisplay(control);
}

int RequestRecorder::Take(int waitMs)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  do {
    XRecordProcessReplies(data);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
  XRecordProcessReplies(data);
  const int taken = requests;
  requests = 0;
  return taken;
}

void RequestRecorder::Intercept(XPointer self, XRecordInterceptData* intercepted)
{
  if (intercepted->category == XRecordFromClient)
    ++reinterpret_cast<RequestRecorder*>(self)->requests;
  XRecordFreeData(intercepted);
}
