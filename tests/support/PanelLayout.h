#pragma once

// Where the equalizer's controls sit on its 664 × 215 panel, with the
// parameter each one shows. Right and bottom are exclusive.
struct ControlArea
{
  int param;
  int left, top, right, bottom;

  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

constexpr int kPanelWidth = 664;
constexpr int kPanelHeight = 215;

// The level knobs (continuous parameters, 47 × 47).
constexpr ControlArea kGain{8, 53, 92, 100, 139};
constexpr ControlArea kLowShelfLevel{2, 270, 139, 317, 186};
constexpr ControlArea kMid1Level{4, 376, 139, 423, 186};
constexpr ControlArea kMid2Level{6, 482, 139, 529, 186};
constexpr ControlArea kHighShelfLevel{7, 581, 80, 628, 127};
// The stepped knobs (enumerated parameters, 64 × 64).
constexpr ControlArea kHpf{0, 158, 50, 222, 114};
constexpr ControlArea kLowShelfFreq{1, 261, 29, 325, 93};
constexpr ControlArea kMid1Freq{3, 367, 29, 431, 93};
constexpr ControlArea kMid2Freq{5, 471, 29, 535, 93};
// The oversampling switch (29 × 29).
constexpr ControlArea kOversample{9, 173, 157, 202, 186};

constexpr ControlArea kLevelKnobs[] = {kGain, kLowShelfLevel, kMid1Level, kMid2Level,
                                       kHighShelfLevel};
constexpr ControlArea kSteppedKnobs[] = {kHpf, kLowShelfFreq, kMid1Freq, kMid2Freq};
