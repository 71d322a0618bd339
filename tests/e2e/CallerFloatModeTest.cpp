// Hosts run their threads in floating-point modes of their own: rounding
// toward zero, down or up, flush-to-zero and denormals-are-zero on audio
// threads, flags left raised by their own code. None of it may reach the
// sound or a parameter's value, and every call into the module, its entry
// included, gives the caller's mode back as it was.
#include "host/SharedLibrary.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/DoubleBits.h"
#include "tests/support/EveryHostMode.h"
#include "tests/support/ProcessEntry.h"
#include "vst/VstInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const char* const kEntryNames[] = {"VSTPluginMain", "main"};

constexpr int kFrames = 512;
constexpr int kParams = 10;

// Normalised values with every band in use, the high shelf away from 0 dB
// and oversampling on.
constexpr float kSettings[kParams] = {0.4f, 0.67f, 0.7f,  0.5f,  0.3f,
                                      0.8f, 0.62f, 0.33f, 0.45f, 1.0f};

// A host with nothing to say.
VstIntPtr QuietHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
  return 0;
}

// Two tones, a spike beyond -1..1 now and then, and now and then a value a
// flush or denormals-are-zero would lose.
std::vector<std::vector<double>> TestSignal()
{
  const double tiny[] = {1e-310, -2.5e-320, 0x1p-1022, -3e-8};
  std::vector<std::vector<double>> signal(2, std::vector<double>(kFrames));
  for (int c = 0; c < 2; ++c)
  {
    for (int i = 0; i < kFrames; ++i)
    {
      double x = 0.6 * std::sin(0.031 * (c + 1) * i) + 0.35 * std::sin(0.77 * i + c);
      if (i % 97 == 13) x = c ? -1.3 : 1.2;
      if (i % 89 == 41) x = tiny[(i / 89 + c) % 4];
      signal[c][i] = x;
    }
  }
  return signal;
}

// What a host sees of one instance: every parameter's value as its bits,
// and every output sample of one block through each audio entry.
struct Heard
{
  std::vector<uint32_t> parameters;
  std::vector<std::vector<double>> outputs;
};

uint32_t FloatBits(float value)
{
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void RunBlock(ModeCaller& caller, AEffect* effect, ProcessEntry entry, Heard& heard)
{
  const std::vector<std::vector<double>> input = TestSignal();
  if (entry == ProcessEntry::Double)
  {
    ChannelBuffers<double> in(input), out(2, kFrames);
    caller.In(NameOf(entry),
              [&] { effect->processDoubleReplacing(effect, in.Arrays(), out.Arrays(), kFrames); });
    for (const auto& channel : out.Values()) heard.outputs.push_back(channel);
    return;
  }
  ChannelBuffers<float> in(input), out(2, kFrames, 0.25);
  caller.In(NameOf(entry),
            [&]
            {
              if (entry == ProcessEntry::Adding)
                effect->process(effect, in.Arrays(), out.Arrays(), kFrames);
              else
                effect->processReplacing(effect, in.Arrays(), out.Arrays(), kFrames);
            });
  for (const auto& channel : out.Values()) heard.outputs.push_back(channel);
}

// Made, opened, set, read and run by a host whose every call comes in the
// caller's mode, then closed.
void MakeAndRun(VstPluginMainProc entry, ModeCaller& caller, Heard& heard)
{
  AEffect* effect = nullptr;
  caller.In("the module entry", [&] { effect = entry(&QuietHost); });
  ASSERT_NE(effect, nullptr);
  auto dispatch = [&](const char* what, VstInt32 opcode, VstIntPtr value, float opt)
  { caller.In(what, [&] { effect->dispatcher(effect, opcode, 0, value, nullptr, opt); }); };
  dispatch("effOpen", effOpen, 0, 0.0f);
  dispatch("effSetSampleRate", effSetSampleRate, 0, 48000.0f);
  dispatch("effSetBlockSize", effSetBlockSize, kFrames, 0.0f);
  dispatch("effMainsChanged on", effMainsChanged, 1, 0.0f);
  for (int i = 0; i < kParams; ++i)
    caller.In("setParameter " + std::to_string(i),
              [&] { effect->setParameter(effect, i, kSettings[i]); });
  for (int i = 0; i < kParams; ++i)
  {
    float value = 0.0f;
    caller.In("getParameter " + std::to_string(i),
              [&] { value = effect->getParameter(effect, i); });
    heard.parameters.push_back(FloatBits(value));
  }
  for (ProcessEntry processEntry : kProcessEntries) RunBlock(caller, effect, processEntry, heard);
  dispatch("effEditIdle", effEditIdle, 0, 0.0f);
  dispatch("effMainsChanged off", effMainsChanged, 0, 0.0f);
  dispatch("effClose", effClose, 0, 0.0f);
}

void ExpectSameBits(const Heard& actual, const Heard& expected)
{
  ASSERT_EQ(actual.parameters.size(), expected.parameters.size());
  for (size_t i = 0; i < expected.parameters.size(); ++i)
    EXPECT_EQ(actual.parameters[i], expected.parameters[i]) << "getParameter " << i;
  ASSERT_EQ(actual.outputs.size(), expected.outputs.size());
  for (size_t c = 0; c < expected.outputs.size(); ++c)
  {
    int differing = 0;
    for (size_t i = 0; i < expected.outputs[c].size(); ++i)
      differing += Bits(actual.outputs[c][i]) != Bits(expected.outputs[c][i]);
    // Three entries of two channels each, in the order of kProcessEntries.
    EXPECT_EQ(differing, 0) << NameOf(kProcessEntries[c / 2]) << ", channel " << c % 2;
  }
}

} // namespace

TEST(CallerFloatMode, ReachesNeitherTheSoundNorAParameterAndComesBackWhole)
{
  SharedLibrary module;
  ASSERT_TRUE(module.Open(ORVEL_MODULE_PATH)) << module.Error();
  for (const char* entryName : kEntryNames)
  {
    SCOPED_TRACE(entryName);
    auto entry = reinterpret_cast<VstPluginMainProc>(module.Symbol(entryName));
    ASSERT_NE(entry, nullptr);
    ExpectEveryHostModeAsTheDefault<Heard>([&](ModeCaller& caller, Heard& heard)
                                           { MakeAndRun(entry, caller, heard); },
                                           ExpectSameBits);
  }
}
