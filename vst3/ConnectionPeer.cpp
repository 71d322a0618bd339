#include "vst3/ConnectionPeer.h"

vst3::tresult ConnectionPeer::Connect(vst3::IConnectionPoint* other)
{
  if (!other) return vst3::kInvalidArgument;
  if (peer) return vst3::kResultFalse;
  peer = other;
  peer->addRef();
  return vst3::kResultOk;
}

vst3::tresult ConnectionPeer::Disconnect(vst3::IConnectionPoint* other)
{
  if (!peer || (other && other != peer)) return vst3::kResultFalse;
  peer->release();
  peer = nullptr;
  return vst3::kResultOk;
}
