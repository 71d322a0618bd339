#include "host/tool/RenderCommand.h"

#include "host/BlockRenderer.h"
#include "host/HostedPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/OutputFile.h"
#include "host/tool/PluginSetup.h"
#include "host/tool/SoundFile.h"
#include "host/tool/WaveHeader.h"

namespace
{

// Frames read from the input at a time, rounded up to whole blocks.
constexpr std::size_t kReadFrames = 8192;
// Renders longer than this report their progress.
constexpr double kProgressSeconds = 10.0;

void ReportProgress(std::ostream& err, std::uint64_t done, long long total, int& lastTenth)
{
  int tenth = int(10 * double(done) / double(total));
  if (tenth <= lastTenth) return;
  lastTenth = tenth;
  err << "orvel-host: rendered " << tenth * 10 << "%\n";
}

} // namespace

RenderCommand::RenderCommand(const Options& given, std::ostream& errors)
  : options(given), err(errors)
{
}

int RenderCommand::Run()
{
  const std::string& inPath = options.files[0];
  const std::string& outPath = options.files[1];
  if (std::optional<std::string> clash =
          OutputFile::Overwrites(outPath, {{"the input", inPath}, {"the module", options.module}}))
    return Refuse(err, *clash);
  SoundFile in;
  if (!in.OpenRead(inPath)) return Fail(err, inPath + ": " + in.Error());
  double sampleRate = options.sampleRate.value_or(double(in.SampleRate()));

  int status = kExitSuccess;
  std::unique_ptr<HostedPlugin> plugin = PluginSetup::Start(
      options.module, options.settings, sampleRate, options.blockSize, err, status);
  if (!plugin) return status;
  if (plugin->OutputCount() < 1) return Fail(err, "the plug-in has no outputs");
  BlockRenderer renderer(*plugin, options.blockSize,
                         options.doublePrecision ? Precision::Double : Precision::Single);
  if (!renderer.Supported())
    return Fail(err, options.doublePrecision ? "the plug-in has no 64-bit processing"
                                             : "the plug-in has no processing");

  OutputFile outFile(outPath);
  if (!outFile.Create()) return Fail(err, outFile.Error());
  SoundFile out;
  if (!out.OpenWrite(outFile.Path(), in.Format(), renderer.OutputChannels(), in.SampleRate()))
    return Fail(err, outPath + ": " + out.Error());

  std::size_t blocks =
      (kReadFrames + std::size_t(options.blockSize) - 1) / std::size_t(options.blockSize);
  std::size_t chunk = blocks * std::size_t(options.blockSize);
  std::vector<double> input(chunk * std::size_t(in.Channels()));
  std::vector<double> output(chunk * std::size_t(renderer.OutputChannels()));
  bool reportProgress = double(in.Frames()) > kProgressSeconds * in.SampleRate();
  int lastTenth = 0;
  std::uint64_t done = 0;

  plugin->SetProcessing(true);
  while (std::size_t frames = in.Read(input.data(), chunk))
  {
    renderer.Render(input.data(), in.Channels(), output.data(), frames);
    if (!out.Write(output.data(), frames)) return Fail(err, outPath + ": " + out.Error());
    done += frames;
    if (reportProgress) ReportProgress(err, done, in.Frames(), lastTenth);
  }
  plugin->SetProcessing(false);
  if (!out.Close()) return Fail(err, outPath + ": " + out.Error());
  if (!outFile.Commit()) return Fail(err, outFile.Error());
  ReportShortData(inPath, done);
  err << "orvel-host: rendered " << done << " frames at " << sampleRate << " Hz in blocks of "
      << options.blockSize << (options.doublePrecision ? ", 64-bit" : ", 32-bit") << '\n';
  return kExitSuccess;
}

void RenderCommand::ReportShortData(const std::string& inPath, std::uint64_t rendered)
{
  std::optional<std::uint64_t> declared = WaveHeader::DeclaredFrames(inPath);
  if (!declared || *declared <= rendered) return;
  err << "orvel-host: " << inPath << ": warning: the data ends " << *declared - rendered
      << " frames short of the " << *declared << " its header gives; rendered the " << rendered
      << " there are\n";
}
