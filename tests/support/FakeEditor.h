#pragma once

#include "core/IPlugBase.h"

#include <string>
#include <vector>

// What the fake editor saw, kept outside it because the plug-in destroys it.
struct EditorLog
{
  struct Push
  {
    int index;
    double value;
    bool isNormalized;
  };
  std::vector<Push> pushes;
  std::vector<std::string> calls; // "push" and "backbuffer" in call order
  bool destroyed = false;
  int paramsWhenDestroyed = -1;
};

class FakeEditor : public IEditorLink
{
public:
  explicit FakeEditor(EditorLog& record, const IPlugBase* owner = nullptr)
    : log(record), plug(owner)
  {
  }
  ~FakeEditor() override
  {
    log.destroyed = true;
    if (plug) log.paramsWhenDestroyed = plug->ParameterCount();
  }
  void PushParamToControls(int paramIndex, double value, bool isNormalized) override
  {
    log.pushes.push_back({paramIndex, value, isNormalized});
    log.calls.push_back("push");
  }
  void CreateBackBuffer() override { log.calls.push_back("backbuffer"); }
  int Width() const override { return 664; }
  int Height() const override { return 215; }
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}

private:
  EditorLog& log;
  const IPlugBase* plug;
};
