#include "host/tool/RenderCommand.h"

#include "host/BlockRenderer.h"
#include "host/HostedPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/FileBytes.h"
#include "host/tool/Listing.h"
#include "host/tool/OutputFile.h"
#include "host/tool/PluginSetup.h"
#include "host/tool/SoundFile.h"
#include "host/tool/SoundFormat.h"
#include "host/tool/WaveHeader.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace
{

// Frames read from the input at a time, rounded up to whole blocks.
constexpr std::size_t kReadFrames = 8192;
const std::string kStandard = "-";

// A path, or for - what it stands for: "standard input" in a message, or
// "/dev/stdin" for the same-file check, which compares the files behind it.
std::string Shown(const std::string& path, const char* standard)
{
  return path == kStandard ? standard : path;
}

std::string Count(long long count, const char* one, const char* many)
{
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

RenderCommand::RenderCommand(const Options& given, std::ostream& output, std::ostream& errors,
                             std::ostream& noted, bool showProgress)
  : options(given), out(output), err(errors), notes(noted), progress(showProgress)
{
}

int RenderCommand::Run()
{
  if (!options.outDir.empty())
  {
    if (int status = CheckBatch()) return status;
    for (const std::string& inPath : options.files)
    {
      std::string outPath =
          (std::filesystem::path(options.outDir) / std::filesystem::path(inPath).filename())
              .string();
      if (int status = Render(inPath, outPath)) return status;
    }
    return kExitSuccess;
  }
  if (int status = Check(options.files[0], options.files[1])) return status;
  return Render(options.files[0], options.files[1]);
}

int RenderCommand::Check(const std::string& inPath, const std::string& outPath)
{
  std::vector<OutputFile::ReadFile> read = {{"the input", Shown(inPath, "/dev/stdin")},
                                            {"the module", options.module}};
  if (!options.start.stateFile.empty()) read.push_back({"the state", options.start.stateFile});
  if (std::optional<std::string> clash =
          OutputFile::Overwrites(Shown(outPath, "/dev/stdout"), read))
    return Refuse(err, Shown(outPath, "standard output") + ": " + *clash);
  std::optional<int> major = SoundFormat::ForPath(outPath);
  if (!major)
    return Refuse(err, outPath + ": the output is written as " +
                           std::string(SoundFormat::kEndings) + ", chosen by its ending");
  if (options.floatOutput && !SoundFormat::HoldsFloats(*major))
    return Refuse(err, outPath + ": --float is for WAV and AIFF; this form holds no float samples");
  return kExitSuccess;
}

int RenderCommand::CheckBatch()
{
  std::error_code ignored;
  if (!std::filesystem::is_directory(options.outDir, ignored))
    return Fail(err, options.outDir + ": not a folder");
  std::set<std::string> names;
  for (const std::string& inPath : options.files)
  {
    std::string name = std::filesystem::path(inPath).filename().string();
    if (int status = Check(inPath, (std::filesystem::path(options.outDir) / name).string()))
      return status;
    if (!names.insert(name).second)
      return Refuse(err, "two inputs are named " + name + "; their outputs would be one file");
  }
  return kExitSuccess;
}

int RenderCommand::Render(const std::string& inPath, const std::string& outPath)
{
  SoundFile in;
  if (!in.OpenRead(inPath)) return Fail(err, Shown(inPath, "standard input") + ": " + in.Error());
  double sampleRate = options.sampleRate.value_or(double(in.SampleRate()));

  int status = kExitSuccess;
  std::unique_ptr<HostedPlugin> plugin =
      PluginSetup::Start(options.module, options.settings, sampleRate, options.blockSize, err,
                         notes, status, options.start);
  if (!plugin) return status;
  if (plugin->OutputCount() < 1) return Fail(err, "the plug-in has no outputs");
  BlockRenderer renderer(*plugin, options.blockSize,
                         options.doublePrecision ? Precision::Double : Precision::Single);
  if (!renderer.Supported())
    return Fail(err, options.doublePrecision ? "the plug-in has no 64-bit processing"
                                             : "the plug-in has no processing");
  int channels = renderer.OutputChannels();
  int format = SoundFormat::ForOutput(*SoundFormat::ForPath(outPath), in.Format(),
                                      options.floatOutput, channels, in.SampleRate());

  // Standard output is written once the render is complete, from a file
  // that is never committed.
  bool toStandard = outPath == kStandard;
  OutputFile outFile(toStandard
                         ? (std::filesystem::temp_directory_path() / "orvel-host-out.wav").string()
                         : outPath);
  if (!outFile.Create()) return Fail(err, outFile.Error());
  SoundFile written;
  std::string outName = Shown(outPath, "standard output");
  if (!written.OpenWrite(outFile.Path(), format, channels, in.SampleRate()))
    return Fail(err, outName + ": " + written.Error());
  ReportChanges(inPath, in, plugin->InputCount(), channels, sampleRate);

  std::size_t blocks =
      (kReadFrames + std::size_t(options.blockSize) - 1) / std::size_t(options.blockSize);
  std::size_t chunk = blocks * std::size_t(options.blockSize);
  std::vector<double> input(chunk * std::size_t(in.Channels()));
  std::vector<double> output(chunk * std::size_t(channels));
  std::uint64_t done = 0, clipped = 0;
  double peak = 0;
  int shown = -1;

  plugin->SetProcessing(true);
  while (std::size_t frames = in.Read(input.data(), chunk))
  {
    renderer.Render(input.data(), in.Channels(), output.data(), frames);
    for (std::size_t i = 0; i < frames * std::size_t(channels); ++i)
    {
      double size = std::fabs(output[i]);
      peak = std::max(peak, size);
      clipped += size > 1.0;
    }
    if (!written.Write(output.data(), frames))
      return Fail(err, (progress ? "\n" : "") + outName + ": " + written.Error());
    done += frames;
    if (progress) ShowProgress(inPath, done, in.Frames(), shown);
  }
  plugin->SetProcessing(false);
  if (progress) err << '\n';
  if (!written.Close()) return Fail(err, outName + ": " + written.Error());
  if (toStandard ? CopyToOut(outFile.Path()) != kExitSuccess : !outFile.Commit())
    return toStandard ? kExitFailure : Fail(err, outFile.Error());
  if (inPath != kStandard) ReportShortData(inPath, done);
  if (SoundFormat::Clips(format) && clipped) ReportClipping(outName, clipped, peak);
  notes << "orvel-host: rendered " << done << " frames of " << Shown(inPath, "standard input")
        << " at " << sampleRate << " Hz in blocks of " << options.blockSize
        << (options.doublePrecision ? ", 64-bit" : ", 32-bit") << ", into " << outName << '\n';
  return kExitSuccess;
}

void RenderCommand::ReportChanges(const std::string& inPath, const SoundFile& in, int inputs,
                                  int outputs, double sampleRate)
{
  std::string name = Shown(inPath, "standard input");
  int channels = in.Channels();
  if (channels != inputs || channels != outputs)
  {
    err << "orvel-host: " << name << ": " << Count(channels, "channel", "channels") << " in, "
        << outputs << " out (one per plug-in output)";
    if (channels < inputs) err << "; the plug-in's " << inputs << " inputs take them in turn";
    if (channels > inputs)
      err << "; the plug-in takes the first " << inputs << ", the other " << channels - inputs
          << " are left out";
    err << '\n';
  }
  if (sampleRate != double(in.SampleRate()))
    err << "orvel-host: " << name << ": the plug-in runs at " << sampleRate << " Hz, the file is "
        << in.SampleRate() << " Hz; nothing is resampled and the output is marked "
        << in.SampleRate() << " Hz\n";
}

void RenderCommand::ReportClipping(const std::string& outPath, std::uint64_t clipped, double peak)
{
  err << "orvel-host: " << outPath << ": warning: " << clipped
      << (clipped == 1 ? " sample" : " samples") << " beyond full scale clipped, peak "
      << (peak >= 1 ? "+" : "") << Listing::Fixed(20 * std::log10(peak), 2)
      << " dBFS (--float keeps them)\n";
}

void RenderCommand::ReportShortData(const std::string& inPath, std::uint64_t rendered)
{
  std::optional<std::uint64_t> declared = WaveHeader::DeclaredFrames(inPath);
  if (!declared || *declared <= rendered) return;
  err << "orvel-host: " << inPath << ": warning: the data ends " << *declared - rendered
      << " frames short of the " << *declared << " its header gives; rendered the " << rendered
      << " there are\n";
}

void RenderCommand::ShowProgress(const std::string& inPath, std::uint64_t done, long long total,
                                 int& shown)
{
  // A stream of unknown length shows the frames done instead.
  bool known = total > 0 && total != SF_COUNT_MAX;
  int percent = known ? int(100 * double(done) / double(total)) : -1;
  if (known && percent == shown) return;
  shown = percent;
  err << "\rorvel-host: rendering " << Shown(inPath, "standard input") << ": ";
  if (known)
    err << percent << " %";
  else
    err << done << " frames";
  err.flush();
}

int RenderCommand::CopyToOut(const std::string& path)
{
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = FileBytes::Read(path, error);
  if (!bytes) return Fail(err, error);
  out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  out.flush();
  return out ? kExitSuccess : Fail(err, "standard output: cannot be written");
}
