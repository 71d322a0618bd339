#pragma once

#include "vst3/Vst3Interface.h"

// The other side a host connects a processor or a controller to: usually a
// proxy of the host's, never taken for our own object. It is only kept, as
// the two sides exchange no messages.
class ConnectionPeer
{
public:
  ConnectionPeer() = default;
  ~ConnectionPeer() { Disconnect(nullptr); }
  ConnectionPeer(const ConnectionPeer&) = delete;
  ConnectionPeer& operator=(const ConnectionPeer&) = delete;

  vst3::tresult Connect(vst3::IConnectionPoint* other);
  // Null lets go of whatever is connected.
  vst3::tresult Disconnect(vst3::IConnectionPoint* other);

private:
  vst3::IConnectionPoint* peer = nullptr;
};
