#include "host/tool/SoundFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{

struct Ending
{
  const char* ending;
  int major;
};

const Ending kEndingForms[] = {
    {".wav", SF_FORMAT_WAV},   {".flac", SF_FORMAT_FLAC}, {".aif", SF_FORMAT_AIFF},
    {".aiff", SF_FORMAT_AIFF}, {".ogg", SF_FORMAT_OGG},
};

bool Valid(int format, int channels, int rate)
{
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = rate;
  return sf_format_check(&info) != 0;
}

} // namespace

const char* const SoundFormat::kEndings = ".wav, .flac, .aif, .aiff or .ogg";

std::optional<int> SoundFormat::ForPath(const std::string& path)
{
  if (path == "-") return SF_FORMAT_WAV;
  std::string ending = std::filesystem::path(path).extension().string();
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  for (const Ending& form : kEndingForms)
  {
    if (ending == form.ending) return form.major;
  }
  return std::nullopt;
}

bool SoundFormat::HoldsFloats(int major)
{
  return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_AIFF;
}

int SoundFormat::ForOutput(int major, int inputFormat, bool floatSamples, int channels, int rate)
{
  if (major == SF_FORMAT_WAV && (inputFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX)
    major = SF_FORMAT_WAVEX;
  if (major == SF_FORMAT_OGG) return major | SF_FORMAT_VORBIS;
  if (floatSamples) return major | SF_FORMAT_FLOAT;
  int kept = major | (inputFormat & SF_FORMAT_SUBMASK);
  if (Valid(kept, channels, rate)) return kept;
  return major | (major == SF_FORMAT_FLAC ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT);
}

bool SoundFormat::Clips(int format)
{
  switch (format & SF_FORMAT_SUBMASK)
  {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32: return true;
    default: return false;
  }
}
