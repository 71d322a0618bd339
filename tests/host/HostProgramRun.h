// orvel-host run as a user runs it, and the files it is run on: a scratch
// folder of this process, audio read and written through libsndfile.
#pragma once

#include <sndfile.h>
#include <sys/resource.h>

#include <cstddef>
#include <string>
#include <vector>

struct ProgramRun
{
  int status; // -1 when the program did not exit by itself (a crash)
  std::string out;
  std::string err;
};

// Where orvel-host runs: its current folder, and the largest file it may
// write, beyond which a write fails as on a full disk (SIGXFSZ ignored) or,
// when the limit kills, the process ends by SIGXFSZ.
struct Surroundings
{
  std::string folder;
  rlim_t fileLimit = RLIM_INFINITY;
  bool limitKills = false;
  std::string standardInput = {}; // a file to read as standard input
};

ProgramRun OrvelHost(const std::vector<std::string>& arguments,
                     const Surroundings& around = Surroundings());

// A path in this process's scratch folder, removed when the tests end.
std::string Scratch(const std::string& name);
// A new empty folder in the scratch folder.
std::string FreshFolder(const std::string& name);
std::string Contents(const std::string& path);
bool Contains(const std::string& text, const std::string& part);

struct Audio
{
  int channels = 0;
  int rate = 0;
  std::vector<double> samples; // interleaved
  std::size_t Frames() const { return channels ? samples.size() / std::size_t(channels) : 0; }
};

void WriteFloatWav(const std::string& path, const Audio& audio,
                   int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT);
Audio ReadAudio(const std::string& path);
Audio MonoSine(double frequency, double amplitude, int rate, std::size_t frames);
