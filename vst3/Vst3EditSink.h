#pragma once

// Where a plug-in object of this format sends the editor's gestures: the
// edit controller passes them on to the host's component handler. The
// processor's object has none.
class Vst3EditSink
{
public:
  virtual void BeginEdit(int paramIndex) = 0;
  virtual void PerformEdit(int paramIndex, double normalizedValue) = 0;
  virtual void EndEdit(int paramIndex) = 0;

protected:
  ~Vst3EditSink() = default;
};
