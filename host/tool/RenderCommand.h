// render: audio files through the plug-in, each into another in the form
// its ending chooses, with one channel per plug-in output. An output may be
// no file the render reads, and appears only when its render is complete.
#pragma once

#include "host/tool/CommandLine.h"

#include <cstdint>
#include <ostream>
#include <string>

class SoundFile;

class RenderCommand
{
public:
  // out takes an output named -; progress is a line on err that updates in
  // place.
  RenderCommand(const Options& options, std::ostream& out, std::ostream& err, std::ostream& notes,
                bool progress);
  int Run();

private:
  // An exit status: the user's error, found before any work, in rendering
  // inPath to outPath.
  int Check(const std::string& inPath, const std::string& outPath);
  int CheckBatch();
  int Render(const std::string& inPath, const std::string& outPath);
  // What differs between the input and the render: channels, rate.
  void ReportChanges(const std::string& inPath, const SoundFile& in, int inputs, int outputs,
                     double sampleRate);
  void ReportClipping(const std::string& outPath, std::uint64_t clipped, double peak);
  // The warning for a WAV whose data ends before its header says.
  void ReportShortData(const std::string& inPath, std::uint64_t rendered);
  void ShowProgress(const std::string& inPath, std::uint64_t done, long long total, int& shown);
  int CopyToOut(const std::string& path);

  const Options& options;
  std::ostream& out;
  std::ostream& err;
  std::ostream& notes;
  bool progress;
};
