#pragma once

#include "core/IPlugBase.h"

#include <string>
#include <vector>

// A plug-in with three parameters that records what its editor asks of it.
// The log interleaves with the test controls' own entries, so the order of
// control handling and edit notifications can be checked.
class EditorTestPlug : public IPlugBase
{
public:
  enum
  {
    ParamLevel = 0,  // continuous, -20 to 20 in steps of 0.1
    ParamChoice = 1, // six values
    ParamSwitch = 2  // two values
  };

  EditorTestPlug()
    : IPlugBase(3, "1-1 2-2", 1, "Editor Test", "", "Test Vendor", 0x10000, 0x45645431, 0x54657374,
                0, false, false)
  {
    Parameter(ParamLevel)->DefineContinuous("Level", 0.0, -20.0, 20.0, 0.1, "dB");
    Parameter(ParamChoice)->DefineEnumerated("Choice", 0, 6);
    Parameter(ParamSwitch)->DefineEnumerated("Switch", 0, 2);
  }

  struct Report
  {
    int index;
    double value;
  };
  std::vector<Report> reports;
  std::vector<std::string> log; // "begin i", "report i", "end i", "resized w h"

  void BeginParameterEdit(int paramIndex) override { Log("begin", paramIndex); }
  void ReportParameterChange(int paramIndex, double normalizedValue) override
  {
    reports.push_back({paramIndex, normalizedValue});
    Log("report", paramIndex);
  }
  void EndParameterEdit(int paramIndex) override { Log("end", paramIndex); }
  void OnEditorResized(int width, int height) override
  {
    log.push_back("resized " + std::to_string(width) + " " + std::to_string(height));
  }

  int TransportPosition() override { return 0; }
  double TransportTempo() override { return 120.0; }
  void TransportTimeSignature(int* numerator, int* denominator) override
  {
    *numerator = 4;
    *denominator = 4;
  }
  void PrepareForHost() override {}
  bool SendMidiMessage(const IMidiMessage&) override { return true; }
  bool SendMidiMessages(const IMidiMessage*, int) override { return true; }

private:
  void Log(const char* what, int paramIndex)
  {
    log.push_back(std::string(what) + " " + std::to_string(paramIndex));
  }
};
