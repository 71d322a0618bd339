#pragma once

#include "core/IPlugBase.h"
#include "tests/support/FakeEditor.h"

#include <string>
#include <vector>

// Implements the host-facing operations by recording them; ProcessBlock
// records what it was handed and then runs the base's copy.
class TestPlug : public IPlugBase
{
public:
  explicit TestPlug(const char* channelIO = "1-1 2-2", int paramCount = 3, int presetCount = 4,
                    const char* name = "Test Effect")
    : IPlugBase(paramCount, channelIO, presetCount, name, "", "Test Vendor", 0x10203, 0x376B7133,
                0x54617276, 0, false, false)
  {
  }

  struct Report
  {
    int index;
    double value;
  };
  std::vector<std::string> events; // "report i" and "changed i" in call order
  std::vector<Report> reports;
  std::vector<int> changed;
  std::vector<int> processedFrames;
  std::vector<double*> seenInputs; // table entries of the last ProcessBlock
  std::vector<double*> seenOutputs;
  std::vector<std::vector<double>> seenInputSamples;

  void OnParameterChanged(int paramIndex) override
  {
    IPlugBase::OnParameterChanged(paramIndex);
    changed.push_back(paramIndex);
    events.push_back("changed " + std::to_string(paramIndex));
  }
  void ProcessBlock(double** inputs, double** outputs, int frames) override
  {
    processedFrames.push_back(frames);
    seenInputs.assign(inputs, inputs + InputChannelCount());
    seenOutputs.assign(outputs, outputs + OutputChannelCount());
    seenInputSamples.clear();
    for (double* in : seenInputs) seenInputSamples.emplace_back(in, in + frames);
    IPlugBase::ProcessBlock(inputs, outputs, frames);
  }
  void BeginParameterEdit(int) override {}
  void ReportParameterChange(int paramIndex, double normalizedValue) override
  {
    reports.push_back({paramIndex, normalizedValue});
    events.push_back("report " + std::to_string(paramIndex));
  }
  void EndParameterEdit(int) override {}
  int TransportPosition() override { return 0; }
  double TransportTempo() override { return 0.0; }
  void TransportTimeSignature(int* numerator, int* denominator) override
  {
    *numerator = 0;
    *denominator = 0;
  }
  void OnEditorResized(int, int) override {}
  void PrepareForHost() override {}
  bool SendMidiMessage(const IMidiMessage&) override { return true; }
  bool SendMidiMessages(const IMidiMessage*, int) override { return true; }
};
