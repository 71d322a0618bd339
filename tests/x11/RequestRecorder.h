#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

// Counts, through the server's RECORD extension, the requests that reach the
// X server from one client: the one that owns the given resource (a window
// it made). What the client only meant to send does not count.
class RequestRecorder
{
public:
  explicit RequestRecorder(XID clientResource);
  ~RequestRecorder();
  RequestRecorder(const RequestRecorder&) = delete;
  RequestRecorder& operator=(const RequestRecorder&) = delete;

  bool Recording() const { return context != 0; }
  // The requests recorded since the last call, after waiting the time for
  // the server to pass on what it has seen.
  int Take(int waitMs);

private:
  static void Intercept(XPointer self, XRecordInterceptData* data);

  Display* control = nullptr;
  Display* data = nullptr;
  XRecordContext context = 0;
  int requests = 0;
};
